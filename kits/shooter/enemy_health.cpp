/*
 * Takes damage off an enemy's hit points and raises its death once, on the hit or at the next
 * update, while a shared list tracks the enabled enemies.
 */
#include "kits/shooter/enemy_health.h"

#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"

namespace shooter {

namespace {

std::vector<engine::Ref<EnemyHealth>>& registry() {
  static std::vector<engine::Ref<EnemyHealth>> all;
  return all;
}

}  // namespace

// The span views the live list, so enabling or disabling an enemy while walking it can invalidate
// it.
std::span<const engine::Ref<EnemyHealth>> EnemyHealth::enabledEnemies() {
  return registry();
}

void EnemyHealth::onEnable() {
  auto& all = registry();
  std::erase_if(all, [](const engine::Ref<EnemyHealth>& r) { return !r; });
  all.push_back(engine::Ref<EnemyHealth>(this));
}

void EnemyHealth::onDisable() {
  std::erase_if(registry(),
                [this](const engine::Ref<EnemyHealth>& r) { return !r || r.get() == this; });
}

void EnemyHealth::applyDamage(float amount) {
  // Written as a negation so that NaN is turned away along with zero and negative amounts.
  if (!(amount > 0.0f)) return;
  hitPoints -= amount;
  raiseDeathOnce();
}

void EnemyHealth::update() {
  enemyUpdate();
  // Asked again here because a death listener run by enemyUpdate may have switched this enemy off.
  if (isActiveAndEnabled()) afterUpdate();
}

void EnemyHealth::enemyUpdate() {
  // Catches a death that did not come through applyDamage.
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
