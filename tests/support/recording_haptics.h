// A device's haptics that records each pulse instead of vibrating; installed as the device for
// its lifetime (and taken away again after).
#pragma once

#include <vector>

#include "engine/platform/haptics.h"

namespace testing_support {

class RecordingHaptics final : public engine::Haptics {
 public:
  struct Pulse {
    float strength;
    float seconds;
  };
  std::vector<Pulse> pulses;
  bool available = true;  // false: as a pad without motors, every pulse is refused

  RecordingHaptics() { engine::Haptics::setDevice(this); }
  ~RecordingHaptics() override {
    if (engine::Haptics::device() == this) engine::Haptics::setDevice(nullptr);
  }
  RecordingHaptics(const RecordingHaptics&) = delete;
  RecordingHaptics& operator=(const RecordingHaptics&) = delete;

  bool vibrate(float strength, float seconds) override {
    if (!available) return false;
    pulses.push_back({strength, seconds});
    return true;
  }
};

}  // namespace testing_support
