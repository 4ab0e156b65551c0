// Static access to this frame's input: keys, the mouse, touches, the gamepad, and the named axes
// and buttons that kits publish ("Horizontal", "Mouse X", "Jump"...). Reads come from the installed
// InputSystem; without one every read is "nothing pressed".
//
// Frames: everything here is applied in phase 1 (the input phase). "Down" and "up" hold for
// exactly the frame in which the key went down or up, even when it went down and up again within
// that frame (then getKeyDown and getKeyUp are true and getKey is false).
//
// Named axes and buttons hold for one frame: the input phase clears them, and the publishers (the
// touch kit) set them again in the same phase, so every update() reads this frame's values.
#pragma once

#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/input/pointer_event.h"
#include "engine/input/touch.h"

namespace engine {

class Input {
 public:
  static bool getKey(KeyCode key);
  static bool getKeyDown(KeyCode key);
  static bool getKeyUp(KeyCode key);
  static bool anyKey();

  // Buttons 0 (left), 1 (right), 2 (middle).
  static bool getMouseButton(int button);
  static bool getMouseButtonDown(int button);
  static bool getMouseButtonUp(int button);
  // The primary pointer in screen pixels (origin bottom-left): the first touch while a finger is
  // on the screen (the longest-held one), otherwise the mouse.
  static glm::vec2 mousePosition();
  // The mouse's own movement this frame (touches not included).
  static glm::vec2 mouseDelta();

  // The gamepad (nothing pressed and every axis at rest while none is plugged in). Down and up
  // hold for one frame, as keys do; axes are as the pad last reported them, without a dead zone.
  static bool getPadButton(PadButton button);
  static bool getPadButtonDown(PadButton button);
  static bool getPadButtonUp(PadButton button);
  static float getPadAxis(PadAxis axis);
  static bool padConnected();

  // Fingers in the order they came down; an Ended touch is still listed in its last frame.
  static int touchCount();
  static Touch touch(int index);
  // The touch with this finger id, or null.
  static const Touch* touchById(int fingerId);
  static std::span<const Touch> touches();
  // This frame's pointer events in arrival order (the UI event system's input).
  static std::span<const PointerEvent> pointerEvents();

  // Named axes: 0 when nobody published the name this frame. getAxisRaw gives the same value
  // (publishers do no smoothing); both exist so callers can say which they mean.
  static float getAxis(std::string_view name);
  static float getAxisRaw(std::string_view name);
  static bool getButton(std::string_view name);
  static bool getButtonDown(std::string_view name);
  static bool getButtonUp(std::string_view name);

  // Publishing (kits). setAxis overwrites this frame's value. setButton ORs into this frame's
  // state, so several sources (an on-screen button and a key) can feed one name. The name goes
  // down when it is held (or a source went down and up within this frame) after not being held
  // last frame, and up when no source holds it any more.
  static void setAxis(std::string_view name, float value);
  static void setButton(std::string_view name, bool held, bool downThisFrame = false,
                        bool upThisFrame = false);
};

}  // namespace engine
