/*
 * Polls hit points each frame; with no GameManager set, the check does nothing.
 */
#include "game/play/player_character.h"

#include "game/play/game_manager.h"

namespace game {

void PlayerCharacter::beforeUpdate() {
  if (hitPoints <= kGameOverHitPoints)
    if (GameManager* gm = GameManager::instance.get()) gm->GameOver();
}

}  // namespace game
