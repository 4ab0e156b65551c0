// Turns this frame's pointer events (the mouse's left button and every finger, each on its own)
// into UI events on the topmost element under the pointer: pointer down/up, click, enter/exit,
// begin-drag/drag/end-drag (see pointer_handlers.h for who receives what).
//
// Runs in the input phase, after the InputSystem has applied the frame's events, and before it
// dispatches it re-applies every canvas's rectangles when the screen size has changed.
//
// Draw order, which decides what is on top: canvases by sortOrder; within a canvas, children above
// their parent and later siblings above earlier ones. Only objects active in the hierarchy take
// part. The element hit is the topmost Graphic that is a raycast target, whatever it belongs to:
// an image over a button covers it, and so does a non-interactable button.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/core/object.h"
#include "engine/input/pointer_event.h"
#include "engine/ui/pointer_event_data.h"
#include "engine/ui/rect.h"

namespace engine {

class Engine;
class GameObject;
class Canvas;

class EventSystem final : public EngineSystem {
 public:
  // Movement in pixels from the press position after which a drag begins (a phone UI default).
  static constexpr float kDefaultDragThreshold = 10.0f;

  // The system of the current engine, or null when none is installed.
  static EventSystem* active();

  // The screen size the current layout was applied for.
  EventSystem(int screenWidth, int screenHeight);
  ~EventSystem() override;
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  float dragThreshold() const { return dragThreshold_; }
  void setDragThreshold(float pixels) { dragThreshold_ = pixels > 0.0f ? pixels : 0.0f; }

  // The topmost raycast target under the point (screen pixels), or null.
  GameObject* hitTest(glm::vec2 point);
  // The object a press at the point would reach: the first one up from the hit with a pointer-down
  // or click handler, or null. A tap on `x` reaches it iff elementAt(centre of x) == x.
  GameObject* elementAt(glm::vec2 point);
  // The object that the pointer's current press went to (pointer-down or click target), or null.
  GameObject* pressTarget(int pointerId) const;
  // Whether the pointer is down and its press began over a raycast target (a finger on the free
  // screen area is not: the touch kit turns its movement into looking around).
  bool pressBeganOnElement(int pointerId) const;
  // Whether the pointer's latest press began over a raycast target, also after it was released
  // (a click within one frame, whose element may have hidden itself by the time anyone asks).
  bool lastPressBeganOnElement(int pointerId) const;

  void onInput(Engine& engine) override;

 private:
  struct Target {
    GameObject* object;
    Rect rect;
  };
  struct Pointer {
    int id = kMousePointerId;
    bool down = false;
    bool dragging = false;
    bool eligibleForClick = false;
    bool pressedOnElement = false;
    bool lastPressOnElement = false;  // kept after the release
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    std::vector<Ref<GameObject>> hoverChain;  // the element under it and its ancestors
    Ref<GameObject> press;                    // got pointer-down (or will get the click)
    Ref<GameObject> drag;                     // the drag target of this press
  };

  void reapplyLayoutIfResized(Engine& engine);
  void rebuildTargets();
  GameObject* raycast(glm::vec2 point);
  Pointer& pointer(int id);
  const Pointer* findPointer(int id) const;
  void dispatch(const PointerEvent& event);
  void press(Pointer& p, GameObject* hit);
  void move(Pointer& p, glm::vec2 delta);
  void release(Pointer& p, GameObject* hit, glm::vec2 delta);
  void setHovered(Pointer& p, GameObject* hit);
  PointerEventData eventData(const Pointer& p, glm::vec2 delta) const;

  float dragThreshold_ = kDefaultDragThreshold;
  int screenWidth_;
  int screenHeight_;
  int stripsTop_ = 0;  // what the banner's and the notice's strips take
  int stripsBottom_ = 0;
  bool targetsDirty_ = true;
  std::vector<Target> targets_;  // draw order: last is topmost; valid within one pass
  std::vector<Canvas*> canvases_;
  std::vector<Pointer> pointers_;
};

// Installs the input system (if missing) and then the UI event system, once.
EventSystem& installUi(Engine& engine);

}  // namespace engine
