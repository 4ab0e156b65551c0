// Every transition between the game's scenes, driven from the splash scene through the real
// builders with taps through the event system; waits are measured in game time.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "engine/platform/platform.h"
#include "engine/store/prefs.h"
#include "game/ads/ads.h"
#include "game/frontend/main_menu_ui.h"
#include "game/play/game_manager.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "kits/adsim/ad_sim_system.h"
#include "tests/support/game_world.h"

namespace {

using engine::Platform;
using testing_support::GameWorld;

constexpr double kFrame = 1.0 / 60.0;

// A wait measured from the frame of the trigger to the frame of the switch: the switch happens
// in the frame in which the wait has run out, so it may come up to one frame late, never early.
void expectWait(double measured, double wait, int slackFrames = 1) {
  EXPECT_GE(measured, wait - 1e-6);
  EXPECT_LE(measured, wait + slackFrames * kFrame + 1e-6);
}

bool busyIndicatorLarge() {
  return Platform::activityIndicatorVisible() &&
         Platform::activityIndicatorStyle() == engine::ActivityIndicatorStyle::Large;
}

// Listens for the menu's click sound in the late phase, before a scene load ends the frame.
class ClickProbe : public engine::Component {
  VM_COMPONENT(ClickProbe)
 public:
  bool heard = false;
  void lateUpdate() override {
    if (auto* menu = engine::findObjectOfType<game::MainMenuUI>())
      if (auto* src = menu->srcBtnClick.get())
        heard = heard || (src->isPlaying() && src->clip() == menu->BtnClickClip);
  }
};

class SceneFlowTest : public ::testing::Test {
 protected:
  // Splash, then the menu: the state most rows start from.
  void toMainMenu() {
    world.start();
    ASSERT_GT(world.secondsUntilScene("MainMenu", 5.0), 0.0);
    world.frame();  // its start: a tap in the frame of the load would come before it
  }
  void toLevelSelection() {
    toMainMenu();
    ASSERT_TRUE(world.tap("btnPlay"));
    ASSERT_EQ(world.scene(), "LevelSelection");
    world.frame();  // its start: the locks are applied
  }
  // Through level selection and the loading screen into the play scene, with `level` stored.
  void toGamePlay(int level) {
    game::Preferences::Instance().setLevelUnlock(level);
    toLevelSelection();
    ASSERT_TRUE(world.tap("level" + std::to_string(level)));
    ASSERT_TRUE(world.tap("btnStart"));
    ASSERT_GT(world.secondsUntilScene("LoadingScene", 3.0), 0.0);
    ASSERT_GT(world.secondsUntilScene("GamePlay", 10.0), 0.0);
    world.frame();
  }
  int videoRequests() {
    Velmora::Ads* ads = Velmora::Ads::Instance.get();
    return ads ? ads->videoPosition() : -1;
  }

  GameWorld world;
};

TEST_F(SceneFlowTest, TheSplashStartsTheBusyIndicatorAndOpensTheMenuAfterThreeSeconds) {
  EXPECT_EQ(world.engine().buildList().front(), "Splash");
  world.start();
  EXPECT_EQ(world.scene(), "Splash");
  EXPECT_TRUE(busyIndicatorLarge());
  // Measured from the frame of the splash's start, in which the wait began.
  expectWait(world.secondsUntilScene("MainMenu", 5.0), 3.0);
  EXPECT_TRUE(world.shown("MainMenuPanel"));
}

TEST_F(SceneFlowTest, TheSplashWaitsInGameTime) {
  world.start();
  engine::Time::setTimeScale(0.0f);
  world.seconds(5.0);
  EXPECT_EQ(world.scene(), "Splash");
  engine::Time::setTimeScale(1.0f);
  EXPECT_GT(world.secondsUntilScene("MainMenu", 3.1), 0.0);
}

TEST_F(SceneFlowTest, PlayOpensTheLevelSelectionAtOnceWithTheClickSound) {
  toMainMenu();
  // The menu's object goes with its scene at the end of the frame: listen before that.
  auto& probe = engine::GameObject::create("probe").addComponent<ClickProbe>();
  engine::dontDestroyOnLoad(probe.gameObject());
  ASSERT_TRUE(world.tap("btnPlay"));
  EXPECT_TRUE(probe.heard);
  EXPECT_EQ(world.scene(), "LevelSelection");
}

TEST_F(SceneFlowTest, ExitYesQuitsTheApplication) {
  toMainMenu();
  ASSERT_TRUE(world.tap("btnExit"));
  EXPECT_FALSE(engine::Application::isQuitting());
  ASSERT_TRUE(world.tap("btnExitYes"));
  EXPECT_TRUE(engine::Application::isQuitting());
  EXPECT_EQ(world.scene(), "MainMenu");
}

TEST_F(SceneFlowTest, TheExitConfirmationCanBeDismissed) {
  toMainMenu();
  ASSERT_TRUE(world.tap("btnExit"));
  ASSERT_TRUE(world.tap("btnExitNo"));
  EXPECT_FALSE(world.shown("pnExit"));
  EXPECT_FALSE(engine::Application::isQuitting());
  EXPECT_TRUE(world.tap("btnPlay"));  // the menu reacts again
}

TEST_F(SceneFlowTest, BackFromTheLevelSelectionShowsTheIndicatorAndOpensTheMenuAfterOneSecond) {
  toLevelSelection();
  EXPECT_FALSE(Platform::activityIndicatorVisible());  // the menu's load ended the splash's one
  ASSERT_TRUE(world.tap("btnBack"));
  EXPECT_TRUE(busyIndicatorLarge());
  expectWait(world.secondsUntilScene("MainMenu", 3.0), 1.0);
}

TEST_F(SceneFlowTest, StartSwitchesTheAnimationOffAndOpensTheLoadingScreenAfterTwoSeconds) {
  toLevelSelection();
  ASSERT_TRUE(world.tap("level1"));
  auto& anim = world.component<engine::Animation>("startmission");
  EXPECT_TRUE(anim.enabled());
  ASSERT_TRUE(world.tap("btnStart"));
  EXPECT_FALSE(anim.enabled());
  EXPECT_TRUE(busyIndicatorLarge());
  expectWait(world.secondsUntilScene("LoadingScene", 4.0), 2.0);
  EXPECT_EQ(game::Preferences::Instance().Level(), 1);
}

TEST_F(SceneFlowTest, TheLoadingScreenFillsItsBarThenHandsOverToThePlayScene) {
  toLevelSelection();
  ASSERT_TRUE(world.tap("btnStart"));
  ASSERT_GT(world.secondsUntilScene("LoadingScene", 3.0), 0.0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  // First sample at once (the bar eases to it over 1 s), the next 1.5 s later finds the scene
  // loaded, and the bar then fills over the screen's one second.
  // A few frames more: each step (the loader's start, the timed call, each tween) begins with
  // the frame after the one that set it up.
  expectWait(world.secondsUntilScene("GamePlay", 10.0), 2.5, 4);
}

TEST_F(SceneFlowTest, NextRaisesTheStoredLevelAndReturnsToTheLevelSelection) {
  toGamePlay(1);
  game::GameManager::instance->LevelComplete();
  world.frame();
  ASSERT_TRUE(world.tap("nextButton"));
  EXPECT_EQ(world.scene(), "LevelSelection");
  EXPECT_EQ(game::Preferences::Instance().Level(), 2);
}

TEST_F(SceneFlowTest, ReplayGoesThroughTheLoadingScreenWithTheSameLevel) {
  toGamePlay(1);
  game::GameManager::instance->GameOver();
  world.frame();
  ASSERT_TRUE(world.tap("GamePlayCanvas/pnGameOver/btnReplay"));
  EXPECT_EQ(world.scene(), "LoadingScene");
  EXPECT_EQ(game::Preferences::Instance().Level(), 1);
  EXPECT_GT(world.secondsUntilScene("GamePlay", 10.0), 0.0);
}

TEST_F(SceneFlowTest, TheMenuButtonOfThePlaySceneRestoresTimeAndAsksForAVideo) {
  toGamePlay(1);
  ASSERT_TRUE(world.tap("btnPause"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  const int videos = videoRequests();
  ASSERT_TRUE(world.tap("GamePlayCanvas/pnPause/btnMainMenu"));
  EXPECT_EQ(world.scene(), "MainMenu");
  EXPECT_EQ(videoRequests(), videos + 1);
  // A video that went up holds game time until it closes (headless, by itself); then the menu's
  // time scale of 1 holds.
  world.seconds(6.0);
  EXPECT_FALSE(adsim::AdSimSystem::find()->fullScreenAdShowing());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(SceneFlowTest, ExitGameInThePlaySceneQuits) {
  toGamePlay(1);
  ASSERT_TRUE(world.tap("btnPause"));
  ASSERT_TRUE(world.tap("GamePlayCanvas/pnPause/btnSettings"));
  ASSERT_TRUE(world.tap("GamePlayCanvas/settingPanel/Card/btnExit"));
  EXPECT_TRUE(engine::Application::isQuitting());
}

TEST_F(SceneFlowTest, TheMenusSessionObjectIsKeptOnceAndItsLaterCopiesRemoveThemselves) {
  toMainMenu();
  EXPECT_EQ(world.log().count("Dont destroy : GameSession"), 1);
  ASSERT_TRUE(world.tap("btnPlay"));
  world.frame();
  ASSERT_TRUE(world.tap("btnBack"));
  ASSERT_GT(world.secondsUntilScene("MainMenu", 3.0), 0.0);
  world.frame();
  EXPECT_EQ(world.log().count("Dont destroy : GameSession"), 2);
  std::size_t sessions = 0;
  world.engine().forEachObject([&](engine::GameObject& go) {
    if (go.name() == "GameSession") {
      ++sessions;
      EXPECT_EQ(go.scene(), engine::kPersistentScene);
    }
  });
  EXPECT_EQ(sessions, 1u);
}

}  // namespace
