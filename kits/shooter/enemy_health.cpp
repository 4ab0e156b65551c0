#include "kits/shooter/enemy_health.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

namespace shooter {

void EnemyHealth::applyDamage(float amount) {
  if (!(amount > 0.0f)) return;
  hitPoints -= amount;
  raiseDeathOnce();
}

void EnemyHealth::update() {
  enemyUpdate();
  if (isActiveAndEnabled()) afterUpdate();
}

void EnemyHealth::enemyUpdate() {
  raiseDeathOnce();
}

void EnemyHealth::raiseDeathOnce() {
  if (deathRaised_ || !isDead()) return;
  // Set first: a listener that deals more damage must not raise the death again.
  deathRaised_ = true;
  if (auto* anim = getComponent<engine::Animation>(); anim && anim->getClip(deathClip)) {
    anim->play(deathClip);
  }
  onDeath.invoke();
}

}  // namespace shooter
