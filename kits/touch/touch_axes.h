// The touch kit's input publisher: every frame, in the input phase right after the UI event
// system, it turns the on-screen controls, the keyboard and the mouse into Input's named axes and
// buttons, so game code reads one set of names on the phone and on the desktop:
//   "Horizontal", "Vertical": the sticks (each stick names its own axes) plus WASD, the arrows
//     and the gamepad's left stick, clamped to -1..1;
//   "Mouse X", "Mouse Y": the movement of fingers on the free screen area (pressed where no UI
//     element is: the look pad) and of the mouse while its right button is held or the pointer is
//     captured by the window, in axis units per frame (pixels times a sensitivity, times the
//     player's look-sensitivity setting), and the gamepad's right stick (a turn rate, times the
//     same settings);
//   each TouchButton's bound name, and keys bound to button names (Space for "Jump"...), by the
//     system's own bindings and by every enabled KeyMap of the scene (keys and pad buttons).
// Before publishing it runs the pad's focus (PadFocus): the d-pad and A working the buttons of
// menus and panels. It also keeps which input the player is using (a finger, or keys and the
// mouse), so texts that tell the player what to press can use the words of that input.
// Installed once per engine by the composition root (installTouch); the controls find it there.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/input/key_code.h"
#include "kits/touch/pad_focus.h"

namespace engine {
class Engine;
}

namespace touch {

inline constexpr std::string_view kHorizontal = "Horizontal";
inline constexpr std::string_view kVertical = "Vertical";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";

// The input the player is using: the touch screen, the desktop's keys and mouse, or a gamepad.
enum class InputKind : std::uint8_t { Touch, Desktop, Pad };

class TouchAxes final : public engine::EngineSystem {
 public:
  // Axis units per pixel of movement.
  float mouseSensitivity = 0.1f;
  float swipeSensitivity = 0.1f;
  // The player's setting, multiplying both (see LookSensitivity).
  float lookSensitivity = 1.0f;
  // The player's second setting, used in place of lookSensitivity while `aiming` (the view zoomed
  // in; set every frame by the game, which knows the zoom).
  float aimLookSensitivity = 1.0f;
  bool aiming = false;
  // The player's setting: up and down swapped ("Mouse Y" negated).
  bool invertLook = false;
  // The gamepad's sticks: how far from the centre counts as at rest (of 1), and the right stick's
  // look at full tilt in axis units per second (before the look settings). Between the dead zone
  // and the rim the look grows with the square of the tilt, for fine aim near the centre.
  float padDeadZone = 0.2f;
  float padLookSpeed = 75.0f;
  // How far a stick must lean to make the pad the input in use (a resting stick's drift does not).
  static constexpr float kPadInUse = 0.5f;

  // A factor on the fingers' look alone, set every frame by the game (an aim assist slowing the
  // look near an enemy); the mouse's look never takes it.
  float touchLookScale = 1.0f;

  // Whether the latest look came from a finger (one put down or moved on the look pad) rather
  // than the mouse or the pad's stick moving; false until any has looked.
  bool lookByTouch() const { return lookByTouch_; }

  // The window grabs the mouse (relative mode): its movement looks around without a button held,
  // and the left button counts as a click on the free area. Set by the window layer.
  void setPointerCaptured(bool captured) { pointerCaptured_ = captured; }
  bool pointerCaptured() const { return pointerCaptured_; }

  // Whether the last input pass found an on-screen stick or button showing: false while a pause,
  // end or menu panel has replaced the in-play controls, which is when a captured pointer must
  // go back to the player so the panel's buttons can be clicked.
  bool controlsOnScreen() const { return controlsOnScreen_; }

  // The input last used: a finger coming down makes it Touch, a key or a mouse button going down
  // makes it Desktop, a pad's button going down or a stick leaning well over makes it Pad (the
  // pad focus's own taps do not count as a finger's); between those it stays. It starts as the host
  // sets it (Touch unless the desktop window says otherwise). Updated at the start of each input
  // pass.
  InputKind inputKind() const { return inputKind_; }
  void setInputKind(InputKind kind) { inputKind_ = kind; }

  // Holding `key` holds the named button (several keys may feed one name); none by default.
  void bindKey(std::string buttonName, engine::KeyCode key);

  void onInput(engine::Engine& engine) override;

  PadFocus& padFocus() { return padFocus_; }
  // A stick's position with the dead zone taken out: 0 inside it, then rising to length 1 at the
  // rim, in the stick's direction.
  static glm::vec2 padStick(glm::vec2 raw, float deadZone);

 private:
  struct KeyBinding {
    std::string name;
    engine::KeyCode key;
  };
  std::vector<KeyBinding> keyBindings_;
  bool pointerCaptured_ = false;
  bool controlsOnScreen_ = false;
  PadFocus padFocus_;
  InputKind inputKind_ = InputKind::Touch;
  bool lookByTouch_ = false;
  bool padLeaned_ = false;  // a stick leaned past kPadInUse at the last pass
};

// Installs the UI event system if missing, then the touch kit's publisher after it; once.
TouchAxes& installTouch(engine::Engine& engine);

}  // namespace touch
