// The gamepad's way through menus and panels: a focus, drawn as a rim around one button, that the
// d-pad or the left stick moves to the nearest button in that direction and A presses (with a tap
// at the button's centre, through the same pointer path a finger takes). B presses the screen's
// BACK or CLOSE button, where it has one. A control that steps (a slider, a PadStepper) takes a
// focus too: left and right step it (held, they repeat), up and down move on as from a button.
//
// While the in-play controls are showing, the sticks and buttons play instead: the focus appears
// only when the d-pad is pressed (to reach the HUD's own buttons, such as the briefing), A presses
// it instead of jumping, and moving either stick puts it away again.
//
// Run by the touch kit's publisher at the start of its input pass, before the pad's buttons are
// published, so a press the focus takes is seen by nobody else. Nothing is shown until a pad is
// plugged in (or the automation's pad commands have been used).
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/ui/rect.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace touch {

// A control the focus stops on that the pad's left and right adjust rather than leave (a slider):
// a component of the object, in place of a Button. A tap does nothing to it (A would set it to
// its middle), so A passes it by.
// The component lists itself while it is enabled (so the focus, looking over every object each
// frame, asks a short list rather than every component).
class PadStepper {
 public:
  PadStepper() = default;
  // A copy is listed by its own enable, not by the original's.
  PadStepper(const PadStepper&) {}
  PadStepper& operator=(const PadStepper&) { return *this; }
  virtual ~PadStepper();
  // One step up (+1) or down (-1), shown and stored as from the pointer; false when the value
  // was already at that end.
  virtual bool padStep(int direction) = 0;

 protected:
  // From the component's onEnable and onDisable: `on` is the object it sits on.
  void listStepper(const engine::GameObject& on);
  void unlistStepper();
};

class PadFocus {
 public:
  // The finger id of the focus's taps: the top of the range, which the window never hands out
  // to a real finger in practice (it keeps the low 31 bits of the platform's ids).
  static constexpr int kFingerId = 0x7fffffff;
  // How far the left stick must lean to move the focus, and how often it moves again while held.
  static constexpr float kStickMove = 0.5f;
  static constexpr float kRepeatSeconds = 0.3f;
  // How often a focus that nothing has moved is checked to be reachable still.
  static constexpr float kReachSeconds = 0.25f;
  // A stepper held to one side: the wait before it repeats, then the time between repeats.
  static constexpr float kStepDelay = 0.4f;
  static constexpr float kStepSeconds = 0.06f;
  // The rim: its width in pixels, its colour, and how far it stands off the button's edge.
  static constexpr float kRimWidth = 5.0f;
  static constexpr float kRimMargin = 4.0f;
  static constexpr glm::vec4 kRimColour{1.0f, 0.86f, 0.25f, 1.0f};

  // The button the focus is on, or null while none is shown.
  engine::GameObject* focused() const;

  // The rim's canvas (four edge images), or null before the first focus; inactive while no
  // focus is shown.
  engine::GameObject* rim() const;

  // One input pass: `inPlay` is whether the in-play controls were showing in the last one.
  void update(engine::Engine& engine, bool inPlay);

  // The listed stepper on `o`, or null (none, or its component is disabled).
  static PadStepper* stepper(const engine::GameObject& o);

  // Buttons (and steppers) the focus can stop on: active, interactable, their centre on the screen
  // and reached by a tap there (not covered by a panel). In draw order, into `out` (emptied first).
  static void focusable(std::vector<engine::GameObject*>& out);
  // The same without the reach test: every active, interactable button and enabled stepper on a
  // canvas.
  static void buttons(std::vector<engine::GameObject*>& out);
  // The button of `candidates` nearest to `from` in direction `dir` (a unit vector along an axis),
  // or null when none lies that way.
  static engine::GameObject* nearest(const std::vector<engine::GameObject*>& candidates,
                                     engine::GameObject& from, glm::vec2 dir);

 private:
  void tap(engine::GameObject& button);
  void drawRim(engine::GameObject* target);

  std::vector<engine::GameObject*> candidates_;   // this pass's focusable buttons
  std::vector<engine::GameObject*> lastButtons_;  // the last pass's buttons, before reach tests
  float nextReachTest_ = 0.0f;                    // unscaled time of the next reach test
  bool panelUp_ = false;                          // a panel's button reached, at the last test
  engine::Ref<engine::GameObject> focus_;
  engine::Ref<engine::GameObject> rim_;
  engine::Rect rimAround_;    // the rectangle the rim was last laid out around
  bool shownInPlay_ = false;  // the d-pad called the focus up during play
  glm::vec2 stickDir_{0.0f};  // the direction the stick last moved the focus in, zero at rest
  float repeatAt_ = 0.0f;     // unscaled time of the stick's next repeat
  int stepDir_ = 0;           // the side a stepper is held to (-1, 0, +1), at the last pass
  float stepAt_ = 0.0f;       // unscaled time of the held stepper's next repeat
};

}  // namespace touch
