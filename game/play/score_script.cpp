/*
 * Pays coin pickups: a random prompt is shown first, then a random credit goes into the stored
 * balance. The store holds the real balance; score only mirrors it after start or a credit.
 */
#include "game/play/score_script.h"

#include "engine/core/random.h"
#include "engine/store/prefs.h"
#include "game/play/coin_balance.h"
#include "game/progress/keys.h"

namespace game {

engine::Ref<ScoreScript> ScoreScript::instance;

void showRandomScoreObject(const std::vector<engine::Ref<engine::GameObject>>& objects,
                           int& current) {
  if (objects.empty()) return;
  // The range includes both ends, so the upper one must be size - 1: three objects give indices 0
  // to 2.
  const int last = static_cast<int>(objects.size()) - 1;
  const int r = engine::Random::range(0, last);
  if (current >= 0 && current <= last)
    if (engine::GameObject* shown = objects[static_cast<std::size_t>(current)].get())
      shown->setActive(false);
  current = r;
  // Hidden and shown again when r is the previous index: it ends shown, and a prompt inside it
  // starts its timed hide afresh.
  if (engine::GameObject* next = objects[static_cast<std::size_t>(r)].get()) next->setActive(true);
}

void ScoreScript::methods(engine::MethodTable<ScoreScript>& t) {
  t.add("NewRandomObject", &ScoreScript::NewRandomObject);
  t.add("Coinsadd", &ScoreScript::Coinsadd);
}

void ScoreScript::start() {
  instance = this;
  score = engine::Prefs::get(kScore);
}

void ScoreScript::NewRandomObject() {
  showRandomScoreObject(scoreobjects, curentindex);
  Coinsadd();
}

void ScoreScript::Coinsadd() {
  currentscore = engine::Random::range(kCoinRewardMin, kCoinRewardMax);
  // Read from the store again, since coins may have changed elsewhere after score was set; adding
  // to score would overwrite that change.
  score = addCoins(engine::Prefs::get(kScore), currentscore);
  engine::Prefs::set(kScore, score);
  currentscore = 0;
}

}  // namespace game
