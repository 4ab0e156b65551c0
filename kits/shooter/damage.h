// The kit's damage handling in one call, for anything that hurts (shots, blasts, test drivers):
// finds what takes damage on the object hit, or on its nearest parent that has it (a hit on an
// enemy's arm hurts the enemy).
#pragma once

namespace engine {
class GameObject;
}

namespace shooter {

class Damage {
 public:
  // Applies `amount` to the EnemyDamage or PlayerCharacter found; false when there is neither.
  static bool apply(engine::GameObject& target, float amount);
};

}  // namespace shooter
