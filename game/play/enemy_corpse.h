// EnemyCorpse: takes the enemy tag off an enemy when it dies, so "no enemy left" counts living
// enemies only. The body stays in the scene, active, so the death hook that runs after the kit's
// own step still sees the death.
#pragma once

#include "engine/core/component.h"

namespace game {

class EnemyCorpse : public engine::Component {
  VM_COMPONENT(EnemyCorpse)
 public:
  static void methods(engine::MethodTable<EnemyCorpse>& t) {
    t.add("becomeCorpse", &EnemyCorpse::becomeCorpse);
  }
  // Bound by name to the enemy's death event.
  void becomeCorpse();
};

}  // namespace game
