// The touch kit's input publisher: every frame, in the input phase right after the UI event
// system, it turns the on-screen controls, the keyboard and the mouse into Input's named axes and
// buttons, so game code reads one set of names on the phone and on the desktop:
//   "Horizontal", "Vertical": the sticks (each stick names its own axes) plus WASD and the arrows,
//     clamped to -1..1;
//   "Mouse X", "Mouse Y": the movement of fingers on the free screen area (pressed where no UI
//     element is: the look pad) and of the mouse while its right button is held or the pointer is
//     captured by the window, in axis units per frame (pixels times a sensitivity, times the
//     player's look-sensitivity setting);
//   each TouchButton's bound name, and keys bound to button names (Space for "Jump"...), by the
//     system's own bindings and by every enabled KeyMap of the scene.
// It also keeps which input the player is using (a finger, or keys and the mouse), so texts that
// tell the player what to press can use the words of that input.
// Installed once per engine by the composition root (installTouch); the controls find it there.
#pragma once

#include <cstdint>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/input/key_code.h"

namespace engine {
class Engine;
}

namespace touch {

inline constexpr std::string_view kHorizontal = "Horizontal";
inline constexpr std::string_view kVertical = "Vertical";
inline constexpr std::string_view kMouseX = "Mouse X";
inline constexpr std::string_view kMouseY = "Mouse Y";

// The input the player is using: the touch screen, or the desktop's keys and mouse.
enum class InputKind : std::uint8_t { Touch, Desktop };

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
  // A factor on the fingers' look alone, set every frame by the game (an aim assist slowing the
  // look near an enemy); the mouse's look never takes it.
  float touchLookScale = 1.0f;

  // Whether the latest look came from a finger (one put down or moved on the look pad) rather
  // than the mouse moving; false until either has looked.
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
  // makes it Desktop; between those it stays. It starts as the host sets it (Touch unless the
  // desktop window says otherwise). Updated at the start of each input pass.
  InputKind inputKind() const { return inputKind_; }
  void setInputKind(InputKind kind) { inputKind_ = kind; }

  // Holding `key` holds the named button (several keys may feed one name); none by default.
  void bindKey(std::string buttonName, engine::KeyCode key);

  void onInput(engine::Engine& engine) override;

 private:
  struct KeyBinding {
    std::string name;
    engine::KeyCode key;
  };
  std::vector<KeyBinding> keyBindings_;
  bool pointerCaptured_ = false;
  bool controlsOnScreen_ = false;
  InputKind inputKind_ = InputKind::Touch;
  bool lookByTouch_ = false;
};

// Installs the UI event system if missing, then the touch kit's publisher after it; once.
TouchAxes& installTouch(engine::Engine& engine);

}  // namespace touch
