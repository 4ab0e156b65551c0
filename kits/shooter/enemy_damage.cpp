#include "kits/shooter/enemy_damage.h"

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

namespace shooter {

void EnemyDamage::applyDamage(float amount) {
  if (!(amount > 0.0f)) return;
  hitPoints -= amount;
  raiseDeathOnce();
}

void EnemyDamage::update() {
  enemyUpdate();
  if (isActiveAndEnabled()) afterUpdate();
}

void EnemyDamage::enemyUpdate() {
  raiseDeathOnce();
}

void EnemyDamage::raiseDeathOnce() {
  if (deathRaised_ || !isDead()) return;
  // Set first: a listener that deals more damage must not raise the death again.
  deathRaised_ = true;
  if (auto* anim = getComponent<engine::Animation>(); anim && anim->getClip(deathClip)) {
    anim->play(deathClip);
  }
  onDeath.invoke();
}

}  // namespace shooter
