#include "game/play/haptic_feedback.h"

#include "engine/platform/haptics.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"

namespace game {

bool hapticCue(HapticCue cue) {
  // Any value but 0 is on, as the absent value is.
  if (engine::Prefs::get(kHaptics) == 0) return false;
  const HapticPulse p = cue == HapticCue::Damage ? kDamagePulse : kKillPulse;
  return engine::Haptics::pulse(p.strength, p.seconds);
}

}  // namespace game
