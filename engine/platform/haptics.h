// The device's vibration: a short pulse of a strength and a length, where the platform has a way
// to make one (a gamepad's rumble on the desktop, the browser's vibration call). The platform
// layer sets the device's haptics when it starts and takes it away before it closes; without one
// (headless runs) a pulse does nothing. Main thread only.
#pragma once

namespace engine {

class Haptics {
 public:
  // The longest pulse anyone may ask for: a vibration is a cue, never a buzz that goes on.
  static constexpr float kMaxSeconds = 1.0f;

  virtual ~Haptics() = default;

  // `strength` 0..1 and `seconds` above 0, already held to their ranges. False when the device
  // could not vibrate just now (no pad plugged in), which is not an error.
  virtual bool vibrate(float strength, float seconds) = 0;

  // The device's haptics, or null.
  static Haptics* device();
  // Null takes it away (the owner calls it before going).
  static void setDevice(Haptics* haptics);
  // One pulse on the device, its values held to 0..1 and to 0..kMaxSeconds (not-a-number counts
  // as 0); nothing for a zero strength or length, or without a device. True when it vibrated.
  static bool pulse(float strength, float seconds);
};

}  // namespace engine
