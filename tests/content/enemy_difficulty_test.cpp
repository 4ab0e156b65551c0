// A difficulty chosen in the play scene's settings panel reaches the enemies already standing in
// the level at once, through the panel's real option buttons: their damage, accuracy and reaction
// follow it (with the level file's overrides kept), while their health and what they are doing
// stay as they were. `--difficulty` of a run tunes them the same way without being stored, until
// an option of the panel is chosen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/level_file.h"
#include "engine/core/game_object.h"
#include "engine/store/prefs.h"
#include "game/play/enemy_tuning.h"
#include "game/progress/keys.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_health.h"
#include "tests/support/gameplay_world.h"

namespace {

using game::Difficulty;
using game::EnemyKind;
using testing_support::GamePlayWorld;

// One guard far down a corridor, out of the player's sight and the fight; its damage is the
// level's own.
const std::vector<std::string> kLevels = {
    R"(mission: Mission1
title: Corridor
briefing: One gunman.
enemies: 1
facing: 90
enemy: guard damage 10
map:
##################################
#P..............................E#
##################################
)",
};

struct Seen {
  float damage, hitChance, reactionTime, grenadeChance, health;
  shooter::EnemyAI::State state;
};

Seen seen(const shooter::EnemyAI& ai) {
  return {ai.damage,
          ai.hitChance,
          ai.reactionTime,
          ai.grenadeChance,
          ai.getComponent<shooter::EnemyHealth>()->hitPoints,
          ai.state()};
}

game::EnemyTuning expected(Difficulty d) {
  return game::enemyTuning(1, EnemyKind::Guard, d,
                           {{EnemyKind::Guard, 1, 10.0f}});  // field 1: damage
}

void expectTunedFor(const shooter::EnemyAI& ai, Difficulty d) {
  SCOPED_TRACE(std::string(game::difficultyName(d)));
  const game::EnemyTuning t = expected(d);
  EXPECT_FLOAT_EQ(ai.damage, t.damage);
  EXPECT_FLOAT_EQ(ai.hitChance, t.hitChance);
  EXPECT_FLOAT_EQ(ai.reactionTime, t.reactionTime);
  EXPECT_FLOAT_EQ(ai.grenadeChance, t.grenadeChance);
}

shooter::EnemyAI& theEnemy() {
  engine::GameObject* enemy = GamePlayWorld::find("Enemies/Enemy");
  if (!enemy) throw std::runtime_error("no enemy shown");
  return *enemy->getComponent<shooter::EnemyAI>();
}

void chooseInPanel(GamePlayWorld& world, const char* option) {
  ASSERT_TRUE(world.tap("pnPause/btnSettings"));
  world.frame();
  ASSERT_TRUE(world.tap(std::string("DifficultyRow/") + option));
  world.frame();
}

TEST(EnemyDifficulty, AChoiceInThePlaySceneReachesTheEnemiesInPlayAtOnce) {
  game::setRunDifficulty(std::nullopt);
  GamePlayWorld world;
  world.useLevels(kLevels);
  world.play(1);
  world.tap("btnCloseBriefing");
  world.seconds(0.5);
  shooter::EnemyAI& ai = theEnemy();
  expectTunedFor(ai, Difficulty::Normal);
  EXPECT_FLOAT_EQ(ai.damage, 10.0f) << "the level's override";
  // Wounded and hunting before the change.
  shooter::Damage::apply(ai.gameObject(), 30.0f, world.object("Player").transform().position());
  world.seconds(0.5);
  ASSERT_TRUE(world.tap("btnPause"));
  world.frame();
  const Seen before = seen(ai);
  ASSERT_LT(before.health, 100.0f);
  ASSERT_TRUE(ai.noticed());
  for (const auto& [option, d] : {std::pair{"btnDifficultyHard", Difficulty::Hard},
                                  std::pair{"btnDifficultyEasy", Difficulty::Easy}}) {
    chooseInPanel(world, option);
    EXPECT_EQ(engine::Prefs::get(game::kDifficulty), static_cast<int>(d));
    expectTunedFor(ai, d);
    EXPECT_FLOAT_EQ(ai.getComponent<shooter::EnemyHealth>()->hitPoints, before.health);
    EXPECT_EQ(ai.state(), before.state);
    EXPECT_TRUE(ai.noticed());
    ASSERT_TRUE(world.tap("btnSettingsBack")) << "back to the pause panel";
    world.frame();
  }
  // Played on, the enemy fights with the new figures and its wound.
  ASSERT_TRUE(world.tap("pnPause/btnResume"));
  world.seconds(0.5);
  expectTunedFor(ai, Difficulty::Easy);
  EXPECT_LE(ai.getComponent<shooter::EnemyHealth>()->hitPoints, before.health);
}

TEST(EnemyDifficulty, TheRunsDifficultyTunesThemUntilThePanelStoresAChoice) {
  GamePlayWorld world;
  engine::Prefs::set(game::kDifficulty, 0);
  game::setRunDifficulty(Difficulty::Hard);
  world.useLevels(kLevels);
  world.play(1);
  world.tap("btnCloseBriefing");
  world.frame();
  shooter::EnemyAI& ai = theEnemy();
  expectTunedFor(ai, Difficulty::Hard);
  EXPECT_EQ(engine::Prefs::get(game::kDifficulty), 0) << "the run's own is not stored";

  ASSERT_TRUE(world.tap("btnPause"));
  chooseInPanel(world, "btnDifficultyNormal");
  EXPECT_EQ(engine::Prefs::get(game::kDifficulty), 1);
  EXPECT_EQ(game::currentDifficulty(), Difficulty::Normal) << "the choice ends the run's own";
  expectTunedFor(ai, Difficulty::Normal);
  game::setRunDifficulty(std::nullopt);
}

}  // namespace
