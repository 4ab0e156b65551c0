#include "game/play/player_character.h"

#include "game/play/game_manager.h"
#include "game/play/haptic_feedback.h"

namespace game {

void PlayerCharacter::beforeUpdate() {
  // Hits since the last frame, however many, are felt as one pulse.
  if (lastDamageTime() != feltDamageTime_) {
    feltDamageTime_ = lastDamageTime();
    hapticCue(HapticCue::Damage);
  }
  if (hitPoints <= kGameOverHitPoints)
    if (GameManager* gm = GameManager::instance.get()) gm->GameOver();
}

}  // namespace game
