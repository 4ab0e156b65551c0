// The play components on small scenes, for the cases the shipped content does not hold: the
// level manager's test switch and its optional player, a kill mission without soldiers, and the
// enemy counter running past zero.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/store/preference_store.h"
#include "engine/ui/text.h"
#include "game/play/enemy_left.h"
#include "game/play/game_manager.h"
#include "game/play/level_manager.h"
#include "game/play/mission_ai.h"
#include "game/play/mission_ui.h"
#include "game/play/tags.h"
#include "game/progress/preferences.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using game::Preferences;

// The store is declared before the world, so it is there when the world is built and is destroyed
// after it. Each test gets a fresh pair, and a level stored by one test does not reach the next.
struct PlayComponents : ::testing::Test {
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
};

// Plain pointers into the loaded scene, good only until the next loadScene.
struct LevelScene {
  game::LevelManager* lm = nullptr;
  GameObject* player = nullptr;
  std::vector<GameObject*> roots;
};

// Three hidden level roots with spawn points at x = 10, 20, 30, and a player at the origin.
LevelScene buildLevels() {
  LevelScene s;
  s.lm = &GameObject::create("LevelManager").addComponent<game::LevelManager>();
  s.player = &GameObject::create("Player");
  s.lm->Player = s.player;
  // Names and positions count from 1 while the lists count from 0: level 3 is `roots[2]`, with its
  // spawn point at x = 30.
  for (int i = 1; i <= 3; ++i) {
    GameObject& root = GameObject::create("Level" + std::to_string(i));
    // With every root hidden at first, a root found active later must have been switched on by the
    // level manager.
    root.setActive(false);
    GameObject& spawn = GameObject::create("Spawn", &root);
    spawn.transform().setPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
    // The turn of 90 degrees lets a test tell that the player takes the spawn point's facing as
    // well as its place.
    spawn.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    // Levels and playerSpawns are matched by index, so both must be filled in the same order.
    s.lm->Levels.emplace_back(root);
    s.lm->playerSpawns.emplace_back(spawn);
    s.roots.push_back(&root);
  }
  return s;
}

// Nothing is stored here, so the empty store has to read as level 1. The player then moves from
// the origin to x = 10.
TEST_F(PlayComponents, StoredLevelOneShowsOnlyTheFirstRootAndPlacesThePlayer) {
  LevelScene s;
  world.loadScene("levels", [&] { s = buildLevels(); });
  world.frame();
  EXPECT_TRUE(s.roots[0]->activeSelf());
  EXPECT_FALSE(s.roots[1]->activeSelf());
  EXPECT_FALSE(s.roots[2]->activeSelf());
  EXPECT_EQ(s.player->transform().position(), glm::vec3(10.0f, 0.0f, 0.0f));
  EXPECT_NEAR(s.player->transform().eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_TRUE(world.log().contains("level 1"));
}

// Nothing is stored beforehand, so without the switch level 1 would be shown; its number 3 has to
// win and then be saved.
TEST_F(PlayComponents, TestSwitchPlaysItsLevelAndStoresIt) {
  LevelScene s;
  world.loadScene("levels", [&] {
    s = buildLevels();
    s.lm->testLevel = true;
    s.lm->testLevelNum = 3;
  });
  world.frame();
  EXPECT_TRUE(s.roots[2]->activeSelf());
  EXPECT_FALSE(s.roots[0]->activeSelf());
  // Read once through Preferences and once from the store itself, to show that the level was
  // written and not just remembered.
  EXPECT_EQ(Preferences::Instance().Level(), 3);
  EXPECT_EQ(store->getInt(game::kLevel.name), 3);
  EXPECT_TRUE(world.log().contains("level 3"));
}

// The first pass has a player but no respawn, the second asks for a respawn but has no player.
// Either one alone must keep the player at the origin without stopping the level from being shown.
TEST_F(PlayComponents, WithoutRespawnOrPlayerTheContentIsShownAndThePlayerStays) {
  for (bool respawn : {false, true}) {
    LevelScene s;
    world.loadScene("levels", [&] {
      s = buildLevels();
      s.lm->respawnPlayer = respawn;
      // Only the manager's reference is cleared. The object stays in the scene, so `s.player` can
      // still be read below.
      if (respawn) s.lm->Player.reset();
    });
    world.frame();
    EXPECT_TRUE(s.roots[0]->activeSelf());
    EXPECT_EQ(s.player->transform().position(), glm::vec3(0.0f));
  }
}

// A stored level with a root but no spawn point (lists of different lengths) shows the level and
// leaves the player where the scene put them.
TEST_F(PlayComponents, ALevelWithoutASpawnEntryIsShownWithoutMovingThePlayer) {
  // Stored before the scene loads, because the manager picks its level as the scene starts.
  Preferences::Instance().setLevel(3);
  LevelScene s;
  world.loadScene("levels", [&] {
    s = buildLevels();
    // Leaves three roots and two spawn points, so index 2 is valid in one list and past the end of
    // the other.
    s.lm->playerSpawns.pop_back();
  });
  world.frame();
  EXPECT_TRUE(s.roots[2]->activeSelf());
  EXPECT_EQ(s.player->transform().position(), glm::vec3(0.0f));
}

// Levels built on demand: only the level played is built, once; a level whose file did not load
// is never built but still counts, and a stored level on it plays the nearest one.
TEST_F(PlayComponents, OnlyThePlayedLevelIsBuiltOnDemand) {
  struct Case {
    int stored;
    int played;
  };
  for (const Case c : {Case{3, 3}, Case{2, 1}, Case{9, 3}}) {
    SCOPED_TRACE(c.stored);
    Preferences::Instance().setLevel(c.stored);
    game::LevelManager* lm = nullptr;
    GameObject* player = nullptr;
    std::vector<int> built;
    world.loadScene("levels", [&] {
      lm = &GameObject::create("LevelManager").addComponent<game::LevelManager>();
      player = &GameObject::create("Player");
      lm->Player = player;
      lm->loaded = {true, false, true};
      lm->build = [&built](int level) {
        built.push_back(level);
        GameObject& root = GameObject::create("Level" + std::to_string(level));
        root.setActive(false);
        GameObject& spawn = GameObject::create("Spawn", &root);
        spawn.transform().setPosition({10.0f * static_cast<float>(level), 0.0f, 0.0f});
        return game::LevelManager::BuiltLevel{&root, &spawn};
      };
    });
    world.frame();
    EXPECT_EQ(built, std::vector<int>{c.played});
    EXPECT_EQ(lm->levelCount(), 3);
    EXPECT_EQ(lm->playable(2), false);
    EXPECT_EQ(lm->nextPlayable(1), 3);
    ASSERT_TRUE(lm->levelShown());
    EXPECT_TRUE(lm->Levels[static_cast<std::size_t>(c.played - 1)]->activeSelf());
    EXPECT_EQ(player->transform().position(),
              glm::vec3(10.0f * static_cast<float>(c.played), 0.0f, 0.0f));
    EXPECT_EQ(Preferences::Instance().Level(), c.played);
    // What the levels are built from is let go once the scene has started.
    EXPECT_FALSE(lm->build);
  }
}

TEST_F(PlayComponents, KillMissionWithoutSoldiersCompletesOnTheFirstReport) {
  game::GameManager* gm = nullptr;
  game::MissionAI* mission = nullptr;
  world.loadScene("kill", [&] {
    gm = &GameObject::create("GameManager").addComponent<game::GameManager>();
    mission = &GameObject::create("Mission").addComponent<game::MissionAI>();
    mission->mission = game::Mission::Mission6;
  });
  world.frame();
  // A count of 0 does not complete the mission by itself; the level stays open until MissionDone
  // is called.
  EXPECT_EQ(mission->enemiesToKillLeft(), 0);
  EXPECT_FALSE(gm->completed());
  mission->MissionDone();
  EXPECT_TRUE(gm->completed());
  EXPECT_TRUE(world.log().contains("Mission DOne"));
}

// Soldiers that become active after the scene started are not counted.
TEST_F(PlayComponents, TheSoldierCountIsTakenOnceAtTheStart) {
  game::MissionAI* mission = nullptr;
  GameObject* late = nullptr;
  world.loadScene("kill", [&] {
    GameObject::create("GameManager").addComponent<game::GameManager>();
    mission = &GameObject::create("Mission").addComponent<game::MissionAI>();
    mission->mission = game::Mission::Mission3;
    // Two soldiers are active when the count is taken and the third is hidden. A recount after it
    // is shown would give 3 instead of 2.
    for (int i = 0; i < 2; ++i)
      GameObject::create("Soldier").setTag(std::string(game::kSoldierTag));
    late = &GameObject::create("Late");
    late->setTag(std::string(game::kSoldierTag));
    late->setActive(false);
  });
  world.frame();
  late->setActive(true);
  world.frame();
  EXPECT_EQ(mission->enemiesToKillLeft(), 2);
}

// The bomb sequence looks up the carried bomb, the planting point and the player by name and
// tag. With all three it decides the level; without any one of them it stops where that one is
// looked up, decides nothing, and a later report does not start it again.
TEST_F(PlayComponents, TheBombSequenceStopsWhenAnObjectItLooksUpIsMissing) {
  // The pass that leaves nothing out is the control: it must complete, which shows that in the
  // other three the absent object is what stops the sequence.
  const std::string_view kNothing = "";
  for (std::string_view missing :
       {kNothing, game::kTimeBombName, game::kBombPlacingPositionName, game::kPlayerTag}) {
    SCOPED_TRACE(missing);
    game::GameManager* gm = nullptr;
    game::MissionAI* mission = nullptr;
    world.loadScene("bomb", [&] {
      gm = &GameObject::create("GameManager").addComponent<game::GameManager>();
      mission = &GameObject::create("Mission").addComponent<game::MissionAI>();
      mission->mission = game::Mission::Mission5;
      // Set in every pass, and separate from the carried bomb that is looked up by name, so the
      // passes differ only in the looked-up objects.
      mission->timeBomb = &GameObject::create("timeBomb");
      if (missing != game::kTimeBombName) GameObject::create(std::string(game::kTimeBombName));
      if (missing != game::kBombPlacingPositionName)
        GameObject::create(std::string(game::kBombPlacingPositionName));
      if (missing != game::kPlayerTag) {
        GameObject& player = GameObject::create("Player");
        player.setTag(std::string(game::kPlayerTag));
        player.transform().setPosition({20.0f, 0.0f, 0.0f});  // well clear of the blast
      }
    });
    world.frame();
    mission->MissionDone();
    // Simulated time for the sequence to run to its end. The second report and the same wait again
    // would expose a sequence that starts over.
    world.seconds(20.0);
    mission->MissionDone();
    world.seconds(20.0);
    // Begun means started, not finished: it holds in all four passes, including those that stopped
    // early.
    EXPECT_TRUE(mission->bombSequenceBegun());
    EXPECT_EQ(gm->completed(), missing.empty());
    // A sequence that stops must not lose the level either; it simply stays undecided.
    EXPECT_FALSE(gm->over());
  }
}

// The counter is told of 5 enemies while the scene holds one tagged enemy, so the two counts
// disagree on purpose and the test can tell which one ends the level.
TEST_F(PlayComponents, EnemyCounterStopsAtZeroAndOnlyTheTagCountEndsTheLevel) {
  game::GameManager* gm = nullptr;
  game::EnemyLeft* counter = nullptr;
  GameObject* enemy = nullptr;
  engine::Text* text = nullptr;
  world.loadScene("eliminate", [&] {
    gm = &GameObject::create("GameManager").addComponent<game::GameManager>();
    text = &GameObject::create("Counter").addComponent<engine::Text>();
    counter = &GameObject::create("EnemyLeft").addComponent<game::EnemyLeft>();
    counter->enterTotalEnimes = 5;
    counter->finalEnemyShowText = text;
    enemy = &GameObject::create("Enemy");
    enemy->setTag(std::string(game::kEnemyTag));
  });
  world.frame();
  EXPECT_EQ(text->text(), "5/5");
  ASSERT_EQ(game::EnemyLeft::instance.get(), counter);
  // 5 less 7 is -2, which must be shown as 0. The level goes on because the tagged enemy is still
  // active.
  counter->myenemiesleft -= 7;  // seven deaths reported
  world.frame();
  EXPECT_EQ(text->text(), "0/5");
  EXPECT_FALSE(gm->completed());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);

  // Hiding the enemy takes it out of the tag count, which completes the level and stops game time.
  enemy->setActive(false);
  world.frame();
  EXPECT_TRUE(gm->completed());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_EQ(counter->enemiesLeft, 0);
}

TEST_F(PlayComponents, BriefingShowsTheEntryOfTheStoredLevel) {
  // Level 3 picks `missions[2]`, the third entry, so the list counts from 0 while levels count
  // from 1.
  Preferences::Instance().setLevel(3);
  game::MissionUI* ui = nullptr;
  GameObject* panel = nullptr;
  engine::Text* text = nullptr;
  world.loadScene("briefing", [&] {
    panel = &GameObject::create("panelMission");
    // Hidden at first, so finding it active after one frame shows that the briefing opens by
    // itself.
    panel->setActive(false);
    text = &GameObject::create("txtMission", panel).addComponent<engine::Text>();
    ui = &GameObject::create("MissionUI").addComponent<game::MissionUI>();
    ui->panelMission = panel;
    ui->txtMission = text;
    ui->missions = {"first", "second", "third"};
  });
  world.frame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text(), "third");
  // Both buttons act at once; no frame is run before the panel is checked.
  ui->btnCloseBriefing();
  EXPECT_FALSE(panel->activeSelf());
  ui->btnOpenBriefing();
  EXPECT_TRUE(panel->activeSelf());
}

}  // namespace
