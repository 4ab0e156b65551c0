/*
 * Keeps the kill count and level score in memory and copies the stored coin balance to the
 * displays. A kill enters through killingEnemies, which awards points through Leveladd before
 * refreshing coins and kills. Coins are refreshed again in lateUpdate.
 */
#include "game/play/statistics.h"

#include "engine/core/random.h"
#include "engine/store/prefs.h"
#include "game/play/number_text.h"
#include "game/progress/keys.h"

namespace game {

engine::Ref<Statistics> Statistics::instance;

namespace {
constexpr int kLevelAwardMin = 100;
constexpr int kLevelAwardMax = 149;

void showAll(const engine::Ref<engine::Text>& a, const engine::Ref<engine::Text>& b,
             const engine::Ref<engine::Text>& c, int value) {
  showNumber(a, value);
  showNumber(b, value);
  showNumber(c, value);
}
}  // namespace

void Statistics::methods(engine::MethodTable<Statistics>& t) {
  t.add("CoinScore", &Statistics::CoinScore);
  t.add("killingEnemies", &Statistics::killingEnemies);
  t.add("Leveladd", &Statistics::Leveladd);
}

void Statistics::awake() {
  instance = this;
}

void Statistics::start() {
  CoinScore();
}

void Statistics::CoinScore() {
  // Read straight from the store, so payments made by other components show up without notifying
  // the board.
  myscore = engine::Prefs::get(kScore);
  showAll(scores, scores1, scores2, myscore);
  showNumber(textScore, myscore);
}

void Statistics::lateUpdate() {
  CoinScore();
}

void Statistics::Leveladd() {
  // Both bounds can be drawn; awards of 120 and 135 bring Levelscore from 0 to 255.
  Levelcurrentscore = engine::Random::range(kLevelAwardMin, kLevelAwardMax);
  Levelscore += Levelcurrentscore;
  showAll(LevelScore, LevelScore1, LevelScore2, Levelscore);
}

void Statistics::killingEnemies() {
  ++KillEnemyCount;
  Leveladd();
  CoinScore();
  showAll(KilledEnemies, KilledEnemies1, KilledEnemies2, KillEnemyCount);
}

}  // namespace game
