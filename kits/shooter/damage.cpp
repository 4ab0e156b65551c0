#include "kits/shooter/damage.h"

#include "engine/core/game_object.h"
#include "kits/shooter/enemy_damage.h"
#include "kits/shooter/player_character.h"

namespace shooter {

bool Damage::apply(engine::GameObject& target, float amount) {
  for (engine::GameObject* g = &target; g; g = g->parent()) {
    if (auto* e = g->getComponent<EnemyDamage>()) {
      e->applyDamage(amount);
      return true;
    }
    if (auto* p = g->getComponent<PlayerCharacter>()) {
      p->applyDamage(amount);
      return true;
    }
  }
  return false;
}

}  // namespace shooter
