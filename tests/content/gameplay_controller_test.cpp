// The level controller in the real play scene: the unlock rule, the last level, completion and
// game over acting once and excluding each other, the audio pause after completion, the buttons
// and the video requests they make.
#include <gtest/gtest.h>

#include "content/gameplay_scene.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/platform/application.h"
#include "engine/ui/text.h"
#include "game/play/enemy_left.h"
#include "game/play/game_manager.h"
#include "game/play/mission_ai.h"
#include "game/play/tags.h"
#include "game/progress/preferences.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/enemy_ai.h"
#include "tests/content/gameplay_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using engine::Time;
using game::Preferences;
using testing_support::GamePlayWorld;
namespace lv = scenario_levels;

struct ControllerTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(lv::kScenarioLevels);

  ControllerTest() { world.installAds(); }

  game::GameManager& gm() { return *game::GameManager::instance; }
  void unlockUpTo(int level) { Preferences::Instance().setLevelUnlock(level); }

  // Kills every object with the tag through the shooter kit's damage handling.
  void killAll(std::string_view tag) {
    std::vector<GameObject*> found;
    GameObject::findGameObjectsWithTag(tag, found);
    for (GameObject* o : found) ASSERT_TRUE(shooter::Damage::apply(*o, 1000.0f));
  }
  // Walks the player onto the played level's goal: its trigger reports the mission done.
  void reachGoal() {
    world.putPlayerAt(world.object("Goal").transform().position());
    world.frames(3);
  }
};

TEST_F(ControllerTest, CompletingTheHighestUnlockedLevelUnlocksTheNextOnce) {
  unlockUpTo(lv::Goal);
  world.play(lv::Goal);
  reachGoal();
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_FALSE(world.shown("pnGamePlay"));
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), lv::Goal + 1);

  // Replaying it, now below the highest unlocked level, unlocks nothing more.
  world.play(lv::Goal);
  reachGoal();
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), lv::Goal + 1);
}

TEST_F(ControllerTest, TheLastLevelShowsTheGameCompleteCaptionAndUnlocksNothing) {
  unlockUpTo(levels);
  world.play(levels);
  killAll(game::kSoldierTag);
  world.frame();
  EXPECT_TRUE(world.shown("pnLevelComplete/GameComp"));
  EXPECT_FALSE(world.shown("pnLevelComplete/levelComp"));
  EXPECT_FALSE(world.shown("pnLevelComplete/nextButton"));
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), levels);

  // Next, were it reachable, keeps the last level.
  gm().btn_Next();
  world.frame();
  EXPECT_EQ(Preferences::Instance().Level(), levels);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LevelSelection");
}

TEST_F(ControllerTest, NextStoresTheFollowingLevelAndOpensTheLevelSelection) {
  world.play(lv::Vehicle);
  world.putPlayerAt(world.object("Vehicle").transform().position());
  world.frames(3);
  ASSERT_TRUE(world.shown("pnLevelComplete/levelComp"));
  EXPECT_FALSE(world.shown("pnLevelComplete/GameComp"));
  world.tap("pnLevelComplete/nextButton");
  EXPECT_EQ(Preferences::Instance().Level(), lv::Vehicle + 1);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LevelSelection");
}

TEST_F(ControllerTest, GameOverAfterCompletionShowsNoPanelLogsNothingAndAsksForNoSecondVideo) {
  world.play(lv::Goal);
  const int before = world.videoRequests();
  reachGoal();
  gm().LevelComplete();  // an objective reporting again: ignored
  EXPECT_EQ(world.videoRequests(), before + 1);
  gm().GameOver();
  gm().GameOver();
  world.frame();
  EXPECT_FALSE(world.shown("pnGameOver"));
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_EQ(world.videoRequests(), before + 1);
  EXPECT_EQ(world.log().count("Level Complete Velmora"), 1);
  EXPECT_EQ(world.log().count("Level Complete"), 1);
  EXPECT_EQ(world.log().count("Game Over Velmora"), 0);  // a won level is never lost
}

TEST_F(ControllerTest, CompletionAfterGameOverUnlocksNothingAndShowsNoPanel) {
  unlockUpTo(lv::Vehicle);
  world.play(lv::Vehicle);
  world.seconds(31.1);  // the vehicle's countdown runs out
  ASSERT_TRUE(world.shown("pnGameOver"));
  const int before = world.videoRequests();
  world.putPlayerAt(world.object("Vehicle").transform().position());
  world.frames(3);
  EXPECT_FALSE(world.shown("pnLevelComplete"));
  EXPECT_TRUE(world.shown("pnGameOver"));
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), lv::Vehicle);
  EXPECT_EQ(world.videoRequests(), before);
  EXPECT_EQ(world.log().count("Level Complete Velmora"), 0);  // a lost level is never won
  EXPECT_EQ(world.log().count("Level Complete"), 0);
  EXPECT_EQ(world.log().count("Game Over Velmora"), 1);
}

// The eliminate objective freezes game time right after completing, so the two-second wait of
// the completion never ends and the audio plays on under the panel.
TEST_F(ControllerTest, EliminatingEveryEnemyFreezesTimeSoTheAudioIsNeverPaused) {
  world.play(lv::Eliminate);
  EXPECT_EQ(world.object("finalEnemyShowText").getComponent<engine::Text>()->text(), "2/2");
  killAll(game::kEnemyTag);
  // The fallen still count until the kit takes their bodies away, a short while later.
  const float corpseSeconds = shooter::EnemyAI{}.corpseSeconds;
  world.seconds(corpseSeconds - 0.1);
  EXPECT_FALSE(world.shown("pnLevelComplete"));
  world.seconds(0.2);
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_EQ(Time::timeScale(), 0.0f);
  world.seconds(10.0);
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(ControllerTest, AnyOtherObjectivePausesTheAudioTwoSecondsAfterThePanel) {
  world.play(lv::Goal);
  EXPECT_FALSE(engine::AudioListener::pause());
  reachGoal();
  ASSERT_TRUE(world.shown("pnLevelComplete"));
  world.seconds(1.9);
  EXPECT_FALSE(engine::AudioListener::pause());
  world.seconds(0.2);
  EXPECT_TRUE(engine::AudioListener::pause());
  // The next play scene lifts the pause again.
  world.play(lv::Goal);
  EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(ControllerTest, PauseFreezesTimeAndAsksForOneVideoPerPress) {
  world.play(lv::Timed);
  const int before = world.videoRequests();
  world.tap("btnPause");
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_TRUE(world.shown("pnPause"));
  EXPECT_FALSE(world.shown("pnGamePlay"));
  EXPECT_EQ(world.videoRequests(), before + 1);

  world.tap("pnPause/btnResume");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(world.shown("pnPause"));
  EXPECT_TRUE(world.shown("pnGamePlay"));
  EXPECT_EQ(world.videoRequests(), before + 1);

  world.tap("btnPause");
  EXPECT_EQ(world.videoRequests(), before + 2);
}

// The time-scale keys 7/8/9/0 leave a paused game paused: behind the pause panel (and the
// settings opened from it) none of them changes the time scale; after Resume they do again.
TEST_F(ControllerTest, TheTimeScaleKeysLeaveAPausedGamePaused) {
  world.play(lv::Timed);
  auto press = [&](engine::KeyCode key) {
    auto& input = *engine::InputSystem::active();
    input.queueKey(key, true);
    world.frame();
    input.queueKey(key, false);
    world.frame();
  };
  world.tap("btnPause");
  ASSERT_TRUE(world.shown("pnPause"));
  for (engine::KeyCode key : {engine::KeyCode::Alpha0, engine::KeyCode::Alpha9,
                              engine::KeyCode::Alpha8, engine::KeyCode::Alpha7}) {
    press(key);
    EXPECT_EQ(Time::timeScale(), 0.0f) << static_cast<int>(key);
  }
  // The settings and the layout editor take the pause panel's place; the game stays paused.
  for (const char* panel : {"pnPause/btnSettings", "settingPanel/Card/btnControls"}) {
    ASSERT_TRUE(world.tap(panel));
    press(engine::KeyCode::Alpha0);
    EXPECT_EQ(Time::timeScale(), 0.0f) << panel;
  }
  world.tap("customizationPanel/btnSave");
  world.tap("settingPanel/Card/btnSettingsBack");
  world.tap("pnPause/btnResume");
  ASSERT_EQ(Time::timeScale(), 1.0f);
  press(engine::KeyCode::Alpha9);
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.3f);
  press(engine::KeyCode::Alpha0);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(ControllerTest, MainMenuRestoresTimeAndLoadsTheMenuBeforeAskingForAVideo) {
  world.play(lv::Timed);
  world.tap("btnPause");
  world.log().clear();
  world.tap("pnPause/btnMainMenu");
  EXPECT_EQ(Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  const int aaGya = world.log().indexOf("aa gya");
  const int dsfgg = world.log().indexOf("dsfgg");
  ASSERT_GE(aaGya, 0);
  ASSERT_GT(dsfgg, aaGya);
  EXPECT_EQ(world.videoRequests(), 1);
}

TEST_F(ControllerTest, ReplayGoesThroughTheLoadingScene) {
  world.play(lv::Timed);
  world.tap("btnPause");
  world.tap("pnPause/btnReplay");
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "LoadingScene");
  EXPECT_EQ(Preferences::Instance().Level(), lv::Timed);
}

TEST_F(ControllerTest, SettingsCustomizationAndMusicPanelsSwitch) {
  world.play(lv::Timed);
  world.tap("btnPause");
  world.tap("pnPause/btnSettings");
  ASSERT_TRUE(world.shown("settingPanel"));
  // In the pause panel's place, not over it.
  EXPECT_FALSE(world.shown("pnPause"));
  world.tap("settingPanel/Card/MusicRow/btnMusicOff");
  EXPECT_FALSE(world.shown("Music"));
  world.tap("settingPanel/Card/MusicRow/btnMusicOn");
  EXPECT_TRUE(world.shown("Music"));
  world.tap("settingPanel/Card/btnControls");
  EXPECT_FALSE(world.shown("settingPanel"));
  EXPECT_TRUE(world.shown("customizationPanel"));
  world.tap("customizationPanel/btnSave");
  EXPECT_TRUE(world.shown("settingPanel"));
  EXPECT_FALSE(world.shown("customizationPanel"));
  EXPECT_FALSE(world.shown("pnPause"));
  world.tap("settingPanel/Card/btnSettingsBack");
  EXPECT_FALSE(world.shown("settingPanel"));
  EXPECT_FALSE(world.shown("customizationPanel"));
  EXPECT_TRUE(world.shown("pnPause"));  // BACK returns to the pause panel
  EXPECT_EQ(Time::timeScale(), 0.0f);
  EXPECT_FALSE(engine::Application::isQuitting());
  world.tap("pnPause/btnSettings");
  world.tap("settingPanel/Card/btnExit");
  EXPECT_TRUE(engine::Application::isQuitting());
}

// Without the ad manager every ad request is skipped and the controller works as before.
TEST(ControllerWithoutAds, RunsNormallyWhenTheAdManagerIsMissing) {
  GamePlayWorld world;
  world.useLevels(lv::kScenarioLevels);
  world.play(lv::Goal);
  world.tap("btnPause");
  EXPECT_TRUE(world.shown("pnPause"));
  world.tap("pnPause/btnResume");
  world.putPlayerAt(world.object("Goal").transform().position());
  world.frames(3);
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_EQ(world.videoRequests(), 0);
}

}  // namespace
