// The input phase: events from the window or the headless driver are queued here at any time
// during a frame and applied, in arrival order, at the start of the next frame's input phase
// (phase 1). It owns the state that the Input facade reads.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"

namespace engine {

class Engine;

class InputSystem final : public EngineSystem {
 public:
  InputSystem();
  ~InputSystem() override;
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // The system of the current engine, or null when none is installed.
  static InputSystem* active();

  // Feeding (main thread). Applied at the next input phase, in this order.
  void queueKey(KeyCode key, bool down);
  void queueMouseMove(float x, float y);
  // Button 0 left, 1 right, 2 middle; also moves the mouse to (x, y) first.
  void queueMouseButton(int button, bool down, float x, float y);
  // Finger ids run from 0 to kMaxFingerId (the window keeps the low 31 bits of the platform's).
  static constexpr int kMaxFingerId = 0x7fffffff;
  void queueTouch(int fingerId, PointerAction action, float x, float y);
  // The gamepad (the window's controller layer and the automation's pad commands feed the same
  // state). Axis values are held to the axis's range; a value that is not a number is dropped.
  void queuePadButton(PadButton button, bool down);
  void queuePadAxis(PadAxis axis, float value);
  // Whether a pad is plugged in (set by the window layer at once; unplugging releases every button
  // and centres every axis at the next input phase).
  void setPadConnected(bool connected);
  bool padConnected() const { return padConnected_; }
  // A press taken by someone (the menu focus pressing a button with A): until the button goes up,
  // padButton() reports it as not held, so the press does not also make the player jump.
  void takePadButton(PadButton b);
  // Everything queued and not yet applied is dropped (focus lost: no stuck keys later).
  void clearQueue() { queue_.clear(); }
  std::size_t queued() const { return queue_.size(); }

  void onInput(Engine& engine) override;
  void onFocusLost(Engine& engine) override;

  // State read by the Input facade.
  struct KeyState {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
  };
  const KeyState& key(KeyCode k) const { return keys_[static_cast<std::size_t>(k)]; }
  const KeyState& padButton(PadButton b) const;
  float padAxis(PadAxis a) const { return padAxes_[static_cast<std::size_t>(a)]; }
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  glm::vec2 primaryPosition() const;
  const std::vector<Touch>& touches() const { return touches_; }
  const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }

  struct NamedButton {
    bool held = false;
    bool down = false;
    bool up = false;
    bool heldLastFrame = false;
  };
  float axis(std::string_view name) const;
  const NamedButton* button(std::string_view name) const;
  void setAxis(std::string_view name, float value);
  void setButton(std::string_view name, bool held, bool down, bool up);

 private:
  struct Queued {
    enum class Kind : std::uint8_t { Key, MouseMove, MouseButton, Touch, PadButton, PadAxis } kind;
    KeyCode key = KeyCode::None;
    int id = 0;  // mouse button, finger id, pad button or pad axis
    PointerAction action = PointerAction::Move;
    bool down = false;
    glm::vec2 position{0.0f};
  };
  struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  void beginFrame();
  void apply(const Queued& q);
  void applyKey(KeyCode key, bool down);
  void moveMouse(glm::vec2 to);
  void applyPadButton(PadButton b, bool down);
  void applyPadAxis(PadAxis a, float value);
  void applyTouch(int fingerId, PointerAction action, glm::vec2 position);

  std::vector<Queued> queue_;
  std::vector<Queued> applying_;
  std::array<KeyState, kKeyCodeCount> keys_{};
  glm::vec2 mousePosition_{0.0f};
  glm::vec2 mouseDelta_{0.0f};
  std::array<KeyState, kPadButtonCount> padButtons_{};
  std::array<bool, kPadButtonCount> padTaken_{};
  std::array<float, kPadAxisCount> padAxes_{};
  bool padConnected_ = false;
  std::vector<Touch> touches_;
  std::vector<PointerEvent> pointerEvents_;
  std::unordered_map<std::string, float, StringHash, std::equal_to<>> axes_;
  std::unordered_map<std::string, NamedButton, StringHash, std::equal_to<>> buttons_;
};

// Installs the input system (once; later calls return the installed one). It must come before
// the UI event system, which reads the pointer events it applies.
InputSystem& installInput(Engine& engine);

}  // namespace engine
