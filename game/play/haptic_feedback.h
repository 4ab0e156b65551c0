// The game's vibrations: a short pulse when the player takes damage and a shorter, lighter one
// for a kill, on whatever haptics the device has, and none while the player's "haptics" setting
// is 0.
#pragma once

#include <cstdint>

namespace game {

enum class HapticCue : std::uint8_t { Damage, Kill };

struct HapticPulse {
  float strength;
  float seconds;
};
// Strong and long enough to feel through a pad held in both hands; a kill is a tick beside it.
inline constexpr HapticPulse kDamagePulse{0.8f, 0.25f};
inline constexpr HapticPulse kKillPulse{0.45f, 0.12f};

// True when the device vibrated.
bool hapticCue(HapticCue cue);

}  // namespace game
