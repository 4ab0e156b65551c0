// Statistics: the play scene's board of coins, kills, level score and time left. Each value has
// three displays (the in-play, level-complete and game-over panels hold one copy each) that always
// receive the same text; the three coin displays and the in-play coin display are refreshed from
// the stored balance at the end of every frame. Nothing here is stored: every load of the play
// scene starts at zero.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/text.h"

namespace game {

class Statistics : public engine::Component {
  VM_COMPONENT(Statistics)
 public:
  static void methods(engine::MethodTable<Statistics>& t);

  int myscore = 0;  // the coin balance as last read from the store
  engine::Ref<engine::Text> scores, scores1, scores2;
  // The in-play coin display, which the board also refreshes (see lateUpdate).
  engine::Ref<engine::Text> textScore;
  int KillEnemyCount = 0;
  engine::Ref<engine::Text> KilledEnemies, KilledEnemies1, KilledEnemies2;
  int Levelscore = 0;         // points awarded for the kills of this level
  int Levelcurrentscore = 0;  // points awarded for the latest kill
  engine::Ref<engine::Text> LevelScore, LevelScore1, LevelScore2;
  // Written every frame by the countdown (Timers), never by the board itself.
  engine::Ref<engine::Text> TimeLeft, TimeLeft1, TimeLeft2;

  // Set when the object is created.
  static engine::Ref<Statistics> instance;

  void awake() override;
  void start() override;
  // At the end of every frame, after whatever paid or spent coins in it (a kill, a pickup, a
  // rewarded video), every coin display shows the stored balance.
  void lateUpdate() override;

  // Re-reads the coin balance into myscore and shows it on the three coin displays.
  void CoinScore();
  // Records one kill: the count, its level-score award, the coin displays, the kill displays.
  void killingEnemies();
  // Awards the level-score points of one kill (100 to 149).
  void Leveladd();

  engine::Text* Scores1() const { return scores1.get(); }
  void setScores1(engine::Text* text) { scores1 = text; }
};

}  // namespace game
