#include "game/play/enemy_damage.h"

#include "engine/core/random.h"
#include "engine/render/particles.h"
#include "engine/store/prefs.h"
#include "game/play/coin_balance.h"
#include "game/play/enemy_left.h"
#include "game/play/haptic_feedback.h"
#include "game/play/number_text.h"
#include "game/play/score_script.h"
#include "game/play/statistics.h"
#include "game/progress/keys.h"
#include "kits/minimap/minimap.h"

namespace game {

namespace {
// The smoke rises from the enemy's chest height; the weapon it drops rests on the floor.
constexpr glm::vec3 kDropOffset{0.0f, 1.0f, 0.0f};
}  // namespace

void EnemyDamage::methods(engine::MethodTable<EnemyDamage>& t) {
  t.inherit<shooter::EnemyHealth>();
  t.add("NewRandomObject", &EnemyDamage::NewRandomObject);
  t.add("Coinsadd", &EnemyDamage::Coinsadd);
}

void EnemyDamage::start() {
  score = engine::Prefs::get(kScore);
  showNumber(textScore, score);
}

void EnemyDamage::afterUpdate() {
  score = engine::Prefs::get(kScore);
  showNumber(textScore, score);
  // Written so that not-a-number counts as alive, like any positive value.
  if (!(hitPoints <= 0.0f)) return;

  const glm::vec3 feet = transform().position();
  const glm::vec3 at = feet + kDropOffset;
  spawnAtDeath(fXSmoke, at);
  if (fXSmoke) engine::Particles::instance().smoke(at, 0.8f, 2.5f);
  spawnAtDeath(PickupGun, feet);
  if (Statistics* board = Statistics::instance.get()) board->killingEnemies();
  if (engine::GameObject* self = Enemy.get()) minimap::removeItem(*self, true);
  if (EnemyLeft* counter = EnemyLeft::instance.get()) counter->myenemiesleft -= 1;
  hapticCue(HapticCue::Kill);
  NewRandomObject();
}

void EnemyDamage::spawnAtDeath(const engine::Ref<engine::GameObject>& original, glm::vec3 at) {
  if (const engine::GameObject* o = original.get())
    engine::instantiate(*o, at, o->transform().rotation());
}

void EnemyDamage::NewRandomObject() {
  showRandomScoreObject(scoreobjects, curentindex);
  Coinsadd();
}

void EnemyDamage::Coinsadd() {
  currentscore = engine::Random::range(kCoinRewardMin, kCoinRewardMax);
  score = addCoins(score, currentscore);
  showNumber(textScore, score);
  engine::Prefs::set(kScore, score);
  currentscore = 0;
  if (engine::GameObject* self = Enemy.get())
    if (auto* damage = self->getComponent<shooter::EnemyHealth>()) damage->setEnabled(false);
  // Also this component, whatever `Enemy` names: a hook left on would pay the same death again
  // in the next frame.
  setEnabled(false);
}

}  // namespace game
