// The two loaders on small scenes of their own: the progress bar's sampling, its final fill over
// timeToLoad, the percentage label, the banner calls, and the direct loader.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/ads/ads.h"
#include "game/frontend/loading.h"
#include "game/frontend/loading_scene.h"
#include "kits/adsim/ad_sim_system.h"
#include "tests/support/game_world.h"

namespace {

using engine::GameObject;
using testing_support::GameWorld;
using namespace engine::ui::layout;

// A loader scene: a bar, a label and a Loading that loads `target`.
void registerLoader(GameWorld& world, std::string target, float timeToLoad) {
  world.engine().registerScene("Loader", [target, timeToLoad] {
    GameObject& root = canvas("Canvas");
    GameObject& bar = image(root, "fillImag", Anchor::Center, {0, 0}, {800, 40}, kButtonColour);
    bar.getComponent<engine::Image>()->setFillAmount(0.0f);
    GameObject& text = label(root, "testText", Anchor::Center, {0, -60}, {200, 40}, "");
    auto& loader = GameObject::create("Loading").addComponent<game::Loading>();
    loader.sceneToLoad = target;
    loader.fillImag = bar.getComponent<engine::Image>();
    loader.testText = text.getComponent<engine::Text>();
    loader.timeToLoad = timeToLoad;
  });
}

void registerTarget(GameWorld& world, const std::string& name) {
  world.engine().registerScene(name, [name] { GameObject::create(name + "Arrived"); });
}

float fill() {
  return engine::GameObject::find("fillImag")->getComponent<engine::Image>()->fillAmount();
}

engine::EngineConfig slowLoad(float seconds) {
  engine::EngineConfig c;
  c.asyncLoadSeconds = seconds;
  return c;
}

TEST(LoadingTest, TheBarFollowsTheLoadSampledEveryOneAndAHalfSeconds) {
  // The load takes 6 s, so its progress is 0.9 * t / 6 while it runs.
  GameWorld world(slowLoad(6.0f));
  registerTarget(world, "Target");
  registerLoader(world, "Target", 1.0f);
  world.startAt("Loader");  // frame 1: the load starts and the first sample (0) is taken
  // Frame 91 (1.5 s on) takes the second sample, 0.225; the bar reaches it a second later and
  // holds it through the half-second pause until the third sample at frame 181 (0.45).
  world.frames(149);  // frame 150
  EXPECT_GT(fill(), 0.2f);
  EXPECT_LT(fill(), 0.225f);
  world.frames(1);  // frame 151: there
  EXPECT_NEAR(fill(), 0.225f, 0.003f);
  world.frames(30);  // frame 181: still there
  EXPECT_NEAR(fill(), 0.225f, 0.003f);
  world.frames(60);  // frame 241: the third sample reached
  EXPECT_NEAR(fill(), 0.45f, 0.003f);
  EXPECT_EQ(world.scene(), "Loader");
  // The scene is ready at 6 s; the sample after that fills the bar over timeToLoad and switches.
  EXPECT_GT(world.secondsUntilScene("Target", 10.0), 0.0);
  EXPECT_TRUE(world.shown("TargetArrived"));
}

TEST(LoadingTest, OnceTheSceneIsReadyTheBarFillsOverTimeToLoadThenTheSceneSwitches) {
  GameWorld world(slowLoad(0.5f));
  registerTarget(world, "Target");
  registerLoader(world, "Target", 3.0f);
  world.startAt("Loader");
  // The second sample, 1.5 s on, finds the scene ready: from 0 to full over 3 s, then the switch.
  world.seconds(3.0);  // half way through the fill
  EXPECT_NEAR(fill(), 0.5f, 0.02f);
  EXPECT_EQ(world.scene(), "Loader");
  const double switched = 3.0 + world.secondsUntilScene("Target", 5.0);
  // Each step (the timed call, each tween) begins with the frame after the one that set it up.
  EXPECT_GE(switched, 4.5);
  EXPECT_LE(switched, 4.5 + 4.0 / 60.0);
}

TEST(LoadingTest, TheLoaderSetsTheTimeScaleBackToOne) {
  GameWorld world;
  registerTarget(world, "Target");
  registerLoader(world, "Target", 1.0f);
  engine::Time::setTimeScale(0.0f);
  world.startAt("Loader");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST(LoadingTest, ThePercentageLabelShowsTheWholePercentAndOneHundredFromNinetyNine) {
  GameWorld world;
  registerLoader(world, "NoSuchScene", 1.0f);  // nothing loads, so the bar is ours to set
  world.startAt("Loader");
  struct Case {
    float fill;
    const char* text;
  };
  for (const Case c : {Case{0.0f, "0%"}, Case{0.5f, "50%"}, Case{0.986f, "98%"},
                       Case{0.9899f, "98%"}, Case{0.99f, "100%"}, Case{1.0f, "100%"}}) {
    world.object("fillImag").getComponent<engine::Image>()->setFillAmount(c.fill);
    world.frame();
    const auto& loader = world.component<game::Loading>("Loading");
    EXPECT_FLOAT_EQ(loader.amount, c.fill * 100.0f);
    EXPECT_EQ(world.component<engine::Text>("testText").text(), c.text) << c.fill;
  }
  EXPECT_EQ(world.scene(), "Loader");  // an unknown target leaves the loading screen up
}

class LoaderBannerTest : public ::testing::Test {
 protected:
  // The splash scene makes the ad manager; the loader is then loaded on its own.
  void run(const std::string& target) {
    world.start();
    ASSERT_TRUE(Velmora::Ads::Instance);
    registerTarget(world, target);
    registerLoader(world, target, 1.0f);
    world.log().clear();
    ASSERT_TRUE(world.engine().loadNow("Loader"));
    world.frame();
  }
  bool bannerShown() const {
    for (const auto& b : adsim::AdSimSystem::find()->banners())
      if (b.visible) return true;
    return false;
  }

  GameWorld world;
};

TEST_F(LoaderBannerTest, LoadingThePlaySceneShowsTheNativeBannerAndHidesItAtTheSwitch) {
  run("GamePlay");
  EXPECT_EQ(world.log().count("Loading Admob Banner"), 1);
  world.seconds(1.5);  // the banner's load has come back
  EXPECT_TRUE(bannerShown());
  ASSERT_GT(world.secondsUntilScene("GamePlay", 10.0), 0.0);
  EXPECT_FALSE(bannerShown());
}

TEST_F(LoaderBannerTest, LoadingAnotherSceneAsksForNoBanner) {
  run("Elsewhere");
  ASSERT_GT(world.secondsUntilScene("Elsewhere", 10.0), 0.0);
  EXPECT_EQ(world.log().count("Loading Admob Banner"), 0);
  EXPECT_FALSE(bannerShown());
}

TEST(LoadingSceneTest, TheDirectLoaderOpensThePlaySceneAtOnceAndAsksForAVideo) {
  GameWorld world;
  world.start();  // the splash scene makes the ad manager
  registerTarget(world, "GamePlay");
  world.engine().registerScene(
      "Direct", [] { GameObject::create("Loader").addComponent<game::LoadingScene>(); });
  const int videos = Velmora::Ads::Instance->videoPosition();
  engine::Time::setTimeScale(0.0f);
  engine::Platform::stopActivityIndicator();
  ASSERT_TRUE(world.engine().loadNow("Direct"));
  world.frame();
  EXPECT_EQ(world.scene(), "GamePlay");
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(engine::Platform::activityIndicatorStyle(), engine::ActivityIndicatorStyle::Large);
  EXPECT_EQ(Velmora::Ads::Instance->videoPosition(), videos + 1);
}

TEST(LoadingSceneTest, WithoutAnAdManagerTheDirectLoaderStillLoads) {
  GameWorld world;
  registerTarget(world, "GamePlay");
  world.engine().registerScene(
      "Direct", [] { GameObject::create("Loader").addComponent<game::LoadingScene>(); });
  world.startAt("Direct");
  EXPECT_FALSE(Velmora::Ads::Instance);
  EXPECT_EQ(world.scene(), "GamePlay");
}

}  // namespace
