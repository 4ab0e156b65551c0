/*
 * Keeps one non-owning pointer to the current device and forwards a pulse to it only when strength
 * and length are still above zero after clamping.
 */
#include "engine/platform/haptics.h"

#include <algorithm>

namespace engine {
namespace {

Haptics* gDevice = nullptr;

float held(float v, float hi) {
  return v > 0.0f ? std::min(v, hi) : 0.0f;  // also not-a-number to 0
}

}  // namespace

Haptics* Haptics::device() {
  return gDevice;
}

void Haptics::setDevice(Haptics* haptics) {
  gDevice = haptics;
}

bool Haptics::pulse(float strength, float seconds) {
  strength = held(strength, 1.0f);
  seconds = held(seconds, kMaxSeconds);
  // Tested after clamping, so negative and not-a-number values stop here too.
  if (!gDevice || strength == 0.0f || seconds == 0.0f) return false;
  return gDevice->vibrate(strength, seconds);
}

}  // namespace engine
