/*
 * Replaces the tag on its own object with the corpse tag.
 */
#include "game/play/enemy_corpse.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/play/tags.h"

namespace game {

void EnemyCorpse::becomeCorpse() {
  gameObject().setTag(std::string(kCorpseTag));
}

}  // namespace game
