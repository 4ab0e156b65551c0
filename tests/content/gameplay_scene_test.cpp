// The "GamePlay" builder: the objects the level controller and the objectives name exist under
// their field names, every handler is bound to a button, and the level content is exactly the
// stored level's, also when the save holds a level that does not exist: only that level's root
// is built, while every level stays known as playable.
#include <climits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "content/gameplay_scene.h"
#include "content/play/level_builder.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/play/enemy_left.h"
#include "game/play/game_manager.h"
#include "game/play/level_manager.h"
#include "game/play/mission_ai.h"
#include "game/play/mission_ui.h"
#include "game/play/tags.h"
#include "game/progress/preferences.h"
#include "kits/touch/joystick.h"
#include "tests/content/gameplay_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;

// Every object in the scene, shown or hidden.
std::vector<GameObject*> allObjects(engine::Engine& e) {
  std::vector<GameObject*> out;
  e.forEachObject([&](GameObject& o) { out.push_back(&o); });
  return out;
}

// The levels whose roots are in the scene, and those of them shown, by number.
std::vector<int> builtLevels(const game::LevelManager& lm) {
  std::vector<int> out;
  for (std::size_t i = 0; i < lm.Levels.size(); ++i)
    if (lm.Levels[i]) out.push_back(static_cast<int>(i) + 1);
  return out;
}
std::vector<int> shownLevels(const game::LevelManager& lm) {
  std::vector<int> out;
  for (int n : builtLevels(lm))
    if (lm.Levels[static_cast<std::size_t>(n - 1)]->activeSelf()) out.push_back(n);
  return out;
}
// Every objective in the scene, shown or hidden: one per level root built.
int objectivesBuilt(engine::Engine& e) {
  int n = 0;
  e.forEachObject([&](GameObject& o) { n += o.getComponent<game::MissionAI>() != nullptr; });
  return n;
}

struct GamePlaySceneTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(scenario_levels::kScenarioLevels);
  game::GameManager* gm() { return engine::findObjectOfType<game::GameManager>(); }
  game::LevelManager* lm() { return engine::findObjectOfType<game::LevelManager>(); }
};

TEST_F(GamePlaySceneTest, EveryFieldNamesAnObjectOfItsOwnName) {
  world.play(1);
  game::GameManager& g = *gm();
  const std::pair<const engine::Ref<GameObject>*, std::string_view> fields[] = {
      {&g.pnGamePlay, "pnGamePlay"},
      {&g.pnPause, "pnPause"},
      {&g.pnLevelComplete, "pnLevelComplete"},
      {&g.levelComp, "levelComp"},
      {&g.GameComp, "GameComp"},
      {&g.nextButton, "nextButton"},
      {&g.pnGameOver, "pnGameOver"},
      {&g.settingPanel, "settingPanel"},
      {&g.customizationPanel, "customizationPanel"},
      {&g.Music, "Music"},
  };
  for (const auto& [ref, name] : fields) {
    ASSERT_TRUE(*ref) << name;
    EXPECT_EQ((*ref)->name(), name);
  }
  EXPECT_EQ(g.levelManager.get(), lm());

  auto* mission = engine::findObjectOfType<game::MissionAI>();
  ASSERT_NE(mission, nullptr);
  EXPECT_EQ(mission->btnWeapon->name(), "btnWeapon");
  EXPECT_EQ(mission->moveJoystick->name(), "moveJoystick");
  // The objective hides the real touch controls through these two.
  GameObject* stick = mission->moveJoystick->child("Movement");
  ASSERT_NE(stick, nullptr);
  EXPECT_NE(stick->getComponent<touch::Joystick>(), nullptr);
  EXPECT_NE(mission->btnWeapon->child("GunChange"), nullptr);
  EXPECT_EQ(mission->txtTimer->gameObject().name(), "txtTimer");
  EXPECT_EQ(mission->pnBlood->name(), "pnBlood");
  EXPECT_EQ(mission->explosionObjects->name(), "explosionObjects");
  EXPECT_EQ(mission->timeBomb->name(), "timeBomb");
  EXPECT_EQ(mission->explosion->name(), "explosion");
  auto* counter = engine::findObjectOfType<game::EnemyLeft>();
  ASSERT_NE(counter, nullptr);
  EXPECT_EQ(counter->finalEnemyShowText->gameObject().name(), "finalEnemyShowText");

  auto* briefing = engine::findObjectOfType<game::MissionUI>();
  ASSERT_NE(briefing, nullptr);
  EXPECT_EQ(briefing->panelMission->name(), "panelMission");
  EXPECT_EQ(briefing->txtMission->gameObject().name(), "txtMission");
  EXPECT_EQ(briefing->missions.size(), static_cast<std::size_t>(levels));

  world.play(scenario_levels::Vehicle);
  auto* vehicleMission = engine::findObjectOfType<game::MissionAI>();
  ASSERT_NE(vehicleMission, nullptr);
  ASSERT_TRUE(vehicleMission->carSpecialCollider);
  EXPECT_EQ(vehicleMission->carSpecialCollider->gameObject().name(), "carSpecialCollider");
}

TEST_F(GamePlaySceneTest, EveryHandlerIsBoundToAButton) {
  world.play(1);
  std::set<std::string> bound;
  for (GameObject* o : allObjects(world.engine()))
    if (auto* b = o->getComponent<engine::Button>())
      for (const auto& binding : b->onClick.bindings())
        if (binding.method) bound.insert(binding.method->name);
  for (std::string_view handler :
       {"btn_pause", "btn_resume", "btn_Next", "btn_Replay", "btn_MainMenu", "btn_moreVelmora",
        "SettingOn", "SetingBack", "CustomizationOn", "CustomizationSave", "SoundOn", "SoundOff",
        "ExitGame", "btnCloseBriefing", "btnOpenBriefing"})
    EXPECT_TRUE(bound.count(std::string(handler))) << handler << " is bound to no button";
}

TEST_F(GamePlaySceneTest, OnlyThePlayedLevelIsBuiltAndShownAndEveryLevelStaysPlayable) {
  world.play(scenario_levels::Sniper);
  ASSERT_EQ(lm()->levelCount(), levels);
  for (int n = 1; n <= levels; ++n) EXPECT_TRUE(lm()->playable(n)) << n;
  EXPECT_EQ(builtLevels(*lm()), std::vector<int>{scenario_levels::Sniper});
  EXPECT_EQ(shownLevels(*lm()), std::vector<int>{scenario_levels::Sniper});
  EXPECT_EQ(lm()->Levels[scenario_levels::Sniper - 1]->parent(), nullptr);
  EXPECT_EQ(objectivesBuilt(world.engine()), 1);
  EXPECT_EQ(lm()->nextPlayable(scenario_levels::Sniper), scenario_levels::Sniper + 1);
  // The player stands at the played level's spawn point, facing its way.
  GameObject& spawn = *lm()->playerSpawns[scenario_levels::Sniper - 1];
  GameObject& player = *GameObject::findWithTag(game::kPlayerTag);
  EXPECT_EQ(player.transform().position(), spawn.transform().position());
  EXPECT_TRUE(world.log().contains("level 4"));
  // Only the played level's objectives run: its soldiers are the only ones found.
  EXPECT_EQ(GameObject::countWithTag(game::kSoldierTag), 4u);
  EXPECT_EQ(GameObject::countWithTag(game::kEnemyTag), 0u);
}

TEST_F(GamePlaySceneTest, TheBriefingOfThePlayedLevelIsShown) {
  world.play(3);
  EXPECT_TRUE(world.shown("panelMission"));
  EXPECT_EQ(world.object("txtMission").getComponent<engine::Text>()->text(),
            "Get to the car before the patrol arrives.");
  world.tap("btnCloseBriefing");
  EXPECT_FALSE(world.shown("panelMission"));
  world.tap("btnBriefing");
  EXPECT_TRUE(world.shown("panelMission"));
}

// The developer's test switch in the real builder: the forced level is shown and stored before
// the briefing starts, so the briefing is the forced level's too.
TEST_F(GamePlaySceneTest, TheTestSwitchShowsStoresAndBriefsItsLevel) {
  std::vector<content::LevelFile> files;
  for (const std::string& text : scenario_levels::kScenarioLevels) {
    std::vector<content::ContentError> errors;
    std::optional<content::LevelFile> level = content::parseLevel(text, "test.level", errors);
    ASSERT_TRUE(level);
    files.push_back(std::move(*level));
  }
  world.engine().registerScene(std::string(content::kGamePlayScene), [&files] {
    game::LevelManager& forced = *content::buildGamePlay(files).levelManager;
    forced.testLevel = true;
    forced.testLevelNum = scenario_levels::Vehicle;
  });
  world.play(1);
  // Built as the scene starts, since the switch was set after the build.
  EXPECT_EQ(shownLevels(*lm()), std::vector<int>{scenario_levels::Vehicle});
  ASSERT_NE(engine::findObjectOfType<game::MissionAI>(), nullptr);
  EXPECT_EQ(engine::findObjectOfType<game::MissionAI>()->mission,
            files[scenario_levels::Vehicle - 1].mission);
  EXPECT_EQ(game::Preferences::Instance().Level(), scenario_levels::Vehicle);
  EXPECT_EQ(world.object("txtMission").getComponent<engine::Text>()->text(),
            files[scenario_levels::Vehicle - 1].briefing);
  EXPECT_TRUE(world.log().contains("level " + std::to_string(scenario_levels::Vehicle)));
}

// A stored level outside 1..N (an edited or damaged save) plays the nearest level instead (the
// first below 1, the last above N), stored as the level chosen and said once in the log; the
// scene runs on without reading past the lists, and Next goes on from the level played.
TEST_F(GamePlaySceneTest, AStoredLevelOutsideTheLevelsPlaysTheNearestLevel) {
  for (int bad : {0, -1, levels + 1, 1000000, INT_MAX, INT_MIN}) {
    SCOPED_TRACE(bad);
    const int played = bad < 1 ? 1 : levels;
    world.log().clear();
    world.play(bad);
    EXPECT_EQ(builtLevels(*lm()), std::vector<int>{played});
    EXPECT_EQ(shownLevels(*lm()), std::vector<int>{played});
    EXPECT_EQ(
        world.log().count("LEVEL: stored level " + std::to_string(bad) + " is outside 1.." +
                          std::to_string(levels) + "; playing level " + std::to_string(played)),
        1);
    EXPECT_TRUE(world.log().contains("level " + std::to_string(played)));
    EXPECT_TRUE(world.shown("panelMission"));
    EXPECT_TRUE(world.shown("pnGamePlay"));
    EXPECT_EQ(game::Preferences::Instance().Level(), played);
    gm()->btn_Next();
    EXPECT_EQ(game::Preferences::Instance().Level(), played < levels ? played + 1 : played);
  }
}

// The registered builder over the shipped level files: every level can be played, shows its own
// root only, and runs its own mission type.
TEST(GamePlayShippedLevels, EveryShippedLevelIsShownWithItsOwnMission) {
  GamePlayWorld world;
  world.play(1);
  auto* lm = engine::findObjectOfType<game::LevelManager>();
  ASSERT_NE(lm, nullptr);
  const int count = lm->levelCount();
  const std::vector<content::LevelFile> files = content::loadShippedLevels();
  ASSERT_FALSE(files.empty());
  ASSERT_EQ(files.size(), static_cast<std::size_t>(count));
  for (int level = 1; level <= count; ++level) {
    SCOPED_TRACE(level);
    world.play(level);
    lm = engine::findObjectOfType<game::LevelManager>();
    EXPECT_EQ(builtLevels(*lm), std::vector<int>{level});
    EXPECT_EQ(shownLevels(*lm), std::vector<int>{level});
    EXPECT_EQ(GameObject::findWithTag(game::kPlayerTag)->transform().position(),
              lm->playerSpawns[static_cast<std::size_t>(level - 1)]->transform().position());
    // The objective found in the scene is the played level's.
    auto* mission = engine::findObjectOfType<game::MissionAI>();
    ASSERT_NE(mission, nullptr);
    EXPECT_EQ(&mission->gameObject().root(), lm->Levels[static_cast<std::size_t>(level - 1)].get());
    EXPECT_EQ(mission->mission, files[static_cast<std::size_t>(level - 1)].mission);
  }
  for (const auto& line : world.log().lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
