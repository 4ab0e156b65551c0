/*
 * Counts hit points down, raising the death event once, and runs a hook ahead of each frame's
 * step.
 */
#include "kits/shooter/player_character.h"

namespace shooter {

void PlayerCharacter::applyDamage(float amount) {
  if (!(amount > 0.0f)) return;
  hitPoints -= amount;
  if (isDead() && !deathRaised_) {
    deathRaised_ = true;
    onDeath.invoke();
  }
}

void PlayerCharacter::update() {
  beforeUpdate();
  if (isActiveAndEnabled()) playerUpdate();
}

}  // namespace shooter
