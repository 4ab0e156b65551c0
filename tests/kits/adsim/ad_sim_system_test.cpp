// The simulation's shared machinery, seen through the simulated AdMob objects: loads complete in
// unscaled time through the main-thread queue, outcomes repeat with the seed, a full-screen ad
// holds the game's time scale at 0 while it is up, banners sit at their size and position, and
// injected failures and bad settings behave.
#include "kits/adsim/ad_sim_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "kits/adsim/admob/banner_view.h"
#include "kits/adsim/admob/interstitial_ad.h"
#include "kits/adsim/admob/reward_based_video_ad.h"
#include "kits/adsim/sdk_error.h"
#include "tests/kits/adsim/sim_world.h"

using namespace adsim;
using adsim::admob::AdRequest;
using adsim_test::deterministicConfig;
using adsim_test::SimWorld;

namespace {

// Records an interstitial's events in order.
struct Recorder {
  std::vector<std::string> events;
  // Each handler captures this, so the recorder must stay at the same address for as long as the
  // ad can raise events. A copy of it would receive nothing, because the handlers keep writing to
  // the original.
  void watch(admob::InterstitialAd& ad) {
    ad.onAdLoaded.connect([this] { events.push_back("loaded"); });
    ad.onAdFailedToLoad.connect([this](const admob::AdFailedToLoadEventArgs& a) {
      events.push_back("failed: " + a.message);
    });
    ad.onAdOpening.connect([this] { events.push_back("opening"); });
    ad.onAdClosed.connect([this] { events.push_back("closed"); });
  }
};

// The latency is one second and the time scale is 0 from before the load. Were the wait counted in
// scaled time it would make no progress, and the second check would still find no event.
TEST(AdSimLoad, CompletesAfterTheLatencyInUnscaledTimeEvenWhileTheGameIsPaused) {
  SimWorld w;
  engine::Time::setTimeScale(0.0f);
  auto ad = admob::InterstitialAd::create("unit");
  Recorder r;
  r.watch(*ad);
  ad->loadAd(AdRequest::Builder().build());
  // This stops just short of the one-second latency. The next 0.05 reaches it, so the two checks
  // bracket the moment of completion.
  w.world.seconds(0.95);
  EXPECT_TRUE(r.events.empty());
  w.world.seconds(0.05);
  EXPECT_EQ(r.events, std::vector<std::string>{"loaded"});
  EXPECT_TRUE(ad->isLoaded());
}

// Two different failures share one run: "dry" is turned down by its fill rate, while the empty id
// fails although the general fill rate is 1.0. Separate recorders keep their messages apart.
TEST(AdSimLoad, NoFillAndEmptyIdsFailWithTheNetworksText) {
  adsim::Config c = deterministicConfig();
  // A rate given for an id takes precedence over fillRate, which stays at 1.0 for the other ids.
  c.fillRateById["dry"] = 0.0;
  SimWorld w(c);
  auto dry = admob::InterstitialAd::create("dry");
  auto empty = admob::InterstitialAd::create("");
  Recorder a, b;
  a.watch(*dry);
  b.watch(*empty);
  dry->loadAd(AdRequest::Builder().build());
  empty->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.0);
  EXPECT_EQ(a.events, std::vector<std::string>{"failed: No fill"});
  EXPECT_EQ(b.events, std::vector<std::string>{"failed: Invalid request: empty ad id"});
  EXPECT_FALSE(dry->isLoaded());
}

// With zero latency the load is due at once, which is the case most likely to call back from
// inside loadAd(). The list must still be empty when the call returns and filled after one frame.
TEST(AdSimLoad, CallbacksNeverRunInsideTheCallButFromTheQueueOfTheNextFrame) {
  adsim::Config c = deterministicConfig();
  c.latencySeconds = 0.0;
  SimWorld w(c);
  auto ad = admob::InterstitialAd::create("unit");
  Recorder r;
  r.watch(*ad);
  ad->loadAd(AdRequest::Builder().build());
  EXPECT_TRUE(r.events.empty());
  w.world.frame();
  EXPECT_EQ(r.events, std::vector<std::string>{"loaded"});
}

// Each run gets its own SimWorld, so its draws start afresh from the seed. The 24 results become a
// string of ones and zeros, which compares a whole sequence at once and prints readably on
// failure.
TEST(AdSimLoad, TheSameSeedGivesTheSameOutcomes) {
  auto outcomes = [](std::uint64_t seed) {
    adsim::Config c = deterministicConfig();
    c.fillRate = 0.5;
    c.seed = seed;
    SimWorld w(c);
    // Declared after the world, so the ads are destroyed before the simulation they belong to.
    std::vector<std::shared_ptr<admob::InterstitialAd>> ads;
    for (int i = 0; i < 24; ++i) {
      ads.push_back(admob::InterstitialAd::create("unit"));
      ads.back()->loadAd(AdRequest::Builder().build());
    }
    w.world.seconds(1.0);
    std::string filled;
    for (auto& ad : ads) filled += ad->isLoaded() ? '1' : '0';
    return filled;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(outcomes(7), first);
  // A string of one repeated digit would equal itself even if the seed and the fill rate were
  // ignored, so both outcomes have to occur for the comparison above to mean something.
  EXPECT_NE(first.find('0'), std::string::npos) << first;
  EXPECT_NE(first.find('1'), std::string::npos) << first;
}

// Shows an interstitial from update() and then sets the time scale, as a level controller
// that asks for an ad and then pauses does within one frame.
class ShowThenScale : public engine::Component {
  VM_COMPONENT(ShowThenScale)
 public:
  // Must be set before go, because update() calls it without a null check.
  std::shared_ptr<admob::InterstitialAd> ad;
  float scaleAfterShow = -1.0f;  // < 0: leave the scale alone
  bool go = false;
  // The order matters: the scale is written after show() in the same update(), so the hold has to
  // treat that later write as the game's choice and not just the scale it found when the ad was
  // requested.
  void update() override {
    if (!go) return;
    // Cleared first, so that one request gives one show and later frames leave the ad and the
    // scale alone.
    go = false;
    ad->show();
    if (scaleAfterShow >= 0.0f) engine::Time::setTimeScale(scaleAfterShow);
  }
};

// One row of the time scale table. Negative values mean that a step is skipped, since 0 is itself
// a scale the game may choose. The last scale the game set, before or during the ad, is the one
// expected afterwards.
struct HoldCase {
  // Becomes part of the test's name, so it must be unique and hold only letters, digits or
  // underscores.
  const char* name;
  float before;         // the game's scale when it asks for the ad
  float sameFrame;      // set later in the frame of the show (< 0: not set)
  float whileUp;        // set while the ad is up (< 0: not set)
  float expectedAfter;  // the scale once the ad has closed
};

// Empty because it only ties the rows to the test; each case builds its own SimWorld and shares no
// state with the others.
class AdSimHold : public ::testing::TestWithParam<HoldCase> {};

// In ResumedWhileUp, for example, the game is at 0 when it asks for the ad and sets 1 two seconds
// into it. One frame later the scale reads 0 again, and the 1 comes back when the ad closes.
TEST_P(AdSimHold, TheTimeScaleIsHeldAtZeroWhileTheAdIsUpAndTheGamesLastChoiceRestored) {
  const HoldCase& hc = GetParam();
  SimWorld w;
  auto& shower = w.owner->addComponent<ShowThenScale>();
  shower.ad = admob::InterstitialAd::create("unit");
  shower.ad->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.0);
  ASSERT_TRUE(shower.ad->isLoaded());

  engine::Time::setTimeScale(hc.before);
  shower.scaleAfterShow = hc.sameFrame;
  shower.go = true;
  // This frame runs the component's update(), so both the show and any scale set after it happen
  // inside a frame, as they would in a game.
  w.world.frame();
  ASSERT_TRUE(w.sim->fullScreenAdShowing());
  // Sampled after the frame of the show, so whatever game time that frame added is not counted
  // against the hold.
  const double gameTime = engine::Time::timeAsDouble();
  w.world.seconds(2.0);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  if (hc.whileUp >= 0.0f) {
    engine::Time::setTimeScale(hc.whileUp);
    w.world.frame();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "held again at the end of the frame";
  }
  // A scale of 1 set while the ad is up may drive one frame before the hold takes it back, hence
  // the 0.02 second allowance. In the other cases game time must not move beyond rounding.
  EXPECT_NEAR(engine::Time::timeAsDouble(), gameTime, hc.whileUp > 0.0f ? 0.02 : 1e-9)
      << "game time stands still while the ad is up";

  w.world.seconds(3.0);  // five seconds in all: headless, it closes by itself
  EXPECT_FALSE(w.sim->fullScreenAdShowing());
  EXPECT_EQ(engine::Time::timeScale(), hc.expectedAfter);
}

// SlowMotionKept catches a restore that simply writes 1, and PausedInTheSameFrame one that returns
// to the scale from before the show. The scales used are exact in binary, so they can be compared
// with plain equality.
INSTANTIATE_TEST_SUITE_P(Cases, AdSimHold,
                         ::testing::Values(HoldCase{"Running", 1.0f, -1.0f, -1.0f, 1.0f},
                                           HoldCase{"PausedBefore", 0.0f, -1.0f, -1.0f, 0.0f},
                                           HoldCase{"PausedInTheSameFrame", 1.0f, 0.0f, -1.0f,
                                                    0.0f},
                                           HoldCase{"ResumedWhileUp", 0.0f, -1.0f, 1.0f, 1.0f},
                                           HoldCase{"SlowMotionKept", 0.5f, -1.0f, -1.0f, 0.5f}),
                         [](const auto& p) { return std::string(p.param.name); });

// The reward has to arrive between the start and the close when the video runs its five seconds,
// and be absent when it is closed after two. Comparing the whole list checks the order as well as
// the presence of each event.
TEST(AdSimFullScreen, RewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    SimWorld w;
    auto video = admob::RewardBasedVideoAd::instance();
    EXPECT_EQ(video, admob::RewardBasedVideoAd::instance()) << "one per application";
    std::vector<std::string> events;
    video->onAdOpening.connect([&] { events.push_back("opening"); });
    video->onAdStarted.connect([&] { events.push_back("started"); });
    video->onAdRewarded.connect([&](const admob::Reward& r) {
      // The cast keeps decimals out of the text, so the amount reads "10".
      events.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    });
    video->onAdClosed.connect([&] { events.push_back("closed"); });
    video->loadAd(AdRequest::Builder().build(), "unit");
    w.world.seconds(1.0);
    video->show();
    // No frame has run since show(), so the overlay has to exist by the time that call returns.
    ASSERT_NE(w.sim->overlay(), nullptr);
    EXPECT_EQ(w.sim->overlay()->format, AdFormat::RewardedVideo);
    w.world.seconds(watched ? 5.0 : 2.0);
    if (!watched) w.sim->close();
    // Gives the main-thread queue a frame to deliver the events of the close before they are
    // compared.
    w.world.frame();
    const std::vector<std::string> expected =
        watched ? std::vector<std::string>{"opening", "started", "rewarded 10 coins", "closed"}
                : std::vector<std::string>{"opening", "started", "closed"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(w.sim->overlay(), nullptr);
  }
}

// Thirty seconds is six times the ad's length, so playing to the end marks the overlay completed
// without removing it. After close() the overlay is gone and the time scale is back at 1 with no
// frame in between.
TEST(AdSimFullScreen, InAWindowTheAdStaysUntilItsCloseButton) {
  adsim::Config c = deterministicConfig();
  c.autoClose = false;
  SimWorld w(c);
  auto ad = admob::InterstitialAd::create("unit");
  ad->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.0);
  ad->show();
  w.world.seconds(30.0);
  ASSERT_NE(w.sim->overlay(), nullptr);
  EXPECT_TRUE(w.sim->overlay()->completed);
  w.sim->close();
  EXPECT_EQ(w.sim->overlay(), nullptr);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// The refused show neither throws nor uses up the second ad, and it does not add to the count of
// shows started.
TEST(AdSimFullScreen, AShowWhileAnotherAdIsUpShowsNothingAndAShownAdIsUsedUp) {
  SimWorld w;
  auto first = admob::InterstitialAd::create("a");
  auto second = admob::InterstitialAd::create("b");
  first->loadAd(AdRequest::Builder().build());
  second->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.0);
  first->show();
  second->show();
  EXPECT_EQ(w.sim->overlay()->adId, "a");
  EXPECT_TRUE(second->isLoaded()) << "the refused one is still there to show later";
  EXPECT_EQ(w.sim->showsStarted(Network::AdMob), 1);
  // Waits until the first ad has closed. Otherwise the repeated show could be refused because the
  // screen is taken, which would say nothing about the ad being used up.
  w.world.seconds(5.0);
  first->show();
  EXPECT_FALSE(w.sim->fullScreenAdShowing()) << "an interstitial shows once";
}

// One row of the placement table. Rectangles are x, y, width and height with y counted from the
// bottom edge, so a bottom banner has y 0.
struct RectCase {
  const char* name;
  BannerState banner;
  int screenW, screenH;
  ScreenRect expected;
};

class AdSimBannerRect : public ::testing::TestWithParam<RectCase> {};

// The rectangle follows from the banner's state and the screen size alone, so no world is needed.
// StandardTop gives x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670.
TEST_P(AdSimBannerRect, BannersSitAtTheirSizeAndPosition) {
  const RectCase& rc = GetParam();
  EXPECT_EQ(AdSimSystem::rectOf(rc.banner, rc.screenW, rc.screenH), rc.expected);
}

// Fills in just what the placement rows vary and leaves the other fields at their defaults. With
// fullWidth the width comes from the screen, and a height of 0 lets the screen decide that too.
BannerState banner(int w, int h, bool fullWidth, Anchor a) {
  BannerState b;
  b.width = w;
  b.height = h;
  b.fullWidth = fullWidth;
  b.anchor = a;
  return b;
}

// The smart rows differ in screen height: 50 pixels on a screen 720 high, 90 on one 1920 high,
// giving y = 1920 - 90 = 1830. Centre halves the free space both ways: (1280 - 300) / 2 = 490 and
// (720 - 250) / 2 = 235.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdSimBannerRect,
    ::testing::Values(
        RectCase{
            "StandardTop", banner(320, 50, false, Anchor::Top), 1280, 720, {480, 670, 320, 50}},
        RectCase{"MediumRectangleBottomRight",
                 banner(300, 250, false, Anchor::BottomRight),
                 1280,
                 720,
                 {980, 0, 300, 250}},
        RectCase{"SmartOnALandscapeScreen",
                 banner(0, 0, true, Anchor::Top),
                 1280,
                 720,
                 {0, 670, 1280, 50}},
        RectCase{
            "SmartOnATallScreen", banner(0, 0, true, Anchor::Top), 1080, 1920, {0, 1830, 1080, 90}},
        RectCase{
            "FullWidth90Bottom", banner(0, 90, true, Anchor::Bottom), 1280, 720, {0, 0, 1280, 90}},
        RectCase{
            "Centre", banner(300, 250, false, Anchor::Center), 1280, 720, {490, 235, 300, 250}}),
    [](const auto& p) { return std::string(p.param.name); });

// Creating the view already adds a hidden banner to the simulation's list. The finished load makes
// it visible without a show call, hide() keeps the entry, and freeing the view removes it.
TEST(AdSimBanners, AnAdMobBannerShowsItselfOnceLoadedAndHidesOnRequest) {
  SimWorld w;
  auto view = admob::BannerView::create("unit", admob::AdSize::mediumRectangle(),
                                        admob::AdPosition::BottomRight);
  ASSERT_EQ(w.sim->banners().size(), 1u);
  EXPECT_FALSE(w.sim->banners()[0].visible);
  view->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.0);
  ASSERT_TRUE(w.sim->banners()[0].visible);
  EXPECT_EQ(w.sim->rectOf(w.sim->banners()[0]),
            (ScreenRect{engine::Screen::width() - 300, 0, 300, 250}));
  view->hide();
  EXPECT_FALSE(w.sim->banners()[0].visible);
  view.reset();
  EXPECT_TRUE(w.sim->banners().empty()) << "a freed view leaves the screen";
}

// A banner along the top or bottom edge takes its strip from the screens while it shows; a box in
// a corner takes none, and a hidden banner gives its strip back.
TEST(AdSimBanners, AShownStripBannerTakesItsStripFromTheScreens) {
  SimWorld w;
  // The corner box comes first and alone, so both insets can be seen to stay at 0 while it is
  // visible. The strip added next then accounts for the whole change.
  auto box = admob::BannerView::create("box", admob::AdSize::mediumRectangle(),
                                       admob::AdPosition::BottomRight);
  box->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.1);
  ASSERT_TRUE(w.sim->banners()[0].visible);
  EXPECT_EQ(w.world.engine().bannerTop(), 0);
  EXPECT_EQ(w.world.engine().bannerBottom(), 0);

  auto strip =
      admob::BannerView::create("strip", admob::AdSize::smartBanner(), admob::AdPosition::Top);
  strip->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.1);
  EXPECT_EQ(w.world.engine().bannerTop(), 50);
  EXPECT_EQ(w.world.engine().bannerBottom(), 0);
  strip->hide();
  // The inset is read after a frame, which gives the engine the chance to take up the hidden
  // state.
  w.world.frame();
  EXPECT_EQ(w.world.engine().bannerTop(), 0);
}

// One load at the start serves every step. The thrown show, the refused show and the thrown load
// must all leave that ad loaded, or the last show would have nothing to put up.
TEST(AdSimFailures, InjectedFailuresThrowOrShowNothing) {
  SimWorld w;
  auto ad = admob::InterstitialAd::create("unit");
  ad->loadAd(AdRequest::Builder().build());
  w.world.seconds(1.0);

  // The first value decides how a show fails, the second whether loads throw. Each call replaces
  // the network's earlier setting.
  w.sim->setFailure(Network::AdMob, {ShowFailure::Throw, false});
  EXPECT_THROW(ad->show(), SdkError);
  w.sim->setFailure(Network::AdMob, {ShowFailure::Report, false});
  ad->show();
  EXPECT_FALSE(w.sim->fullScreenAdShowing());
  EXPECT_TRUE(ad->isLoaded());
  w.sim->setFailure(Network::AdMob, {ShowFailure::None, true});
  EXPECT_THROW(ad->loadAd(AdRequest::Builder().build()), SdkError);

  // The default value clears both kinds of failure.
  w.sim->setFailure(Network::AdMob, {});
  ad->show();
  EXPECT_TRUE(w.sim->fullScreenAdShowing());
}

// Each bad value costs one warning: 1.5 comes down to 1.0, -2.0 goes up to 0.0, and the length
// that is not a number falls back to the default.
TEST(AdSimConfig, OutOfRangeSettingsAreClampedWithAWarning) {
  testing_support::TestWorld world;
  adsim::Config c;
  c.fillRate = 1.5;
  c.latencySeconds = -2.0;
  // NaN compares false with every bound, so it has no nearest valid value to be clamped to.
  c.adLengthSeconds = std::nan("");
  AdSimSystem& sim = installAdSim(world.engine(), c);
  EXPECT_EQ(sim.config().fillRate, 1.0);
  EXPECT_EQ(sim.config().latencySeconds, 0.0);
  EXPECT_EQ(sim.config().adLengthSeconds, adsim::Config{}.adLengthSeconds);
  int warnings = 0;
  for (const auto& l : world.log().lines()) warnings += l.level == engine::LogLevel::Warning;
  EXPECT_EQ(warnings, 3);
  // A second install returns the existing system, which is why the addresses are compared.
  EXPECT_EQ(&installAdSim(world.engine(), deterministicConfig()), &sim) << "installed once";
}

}  // namespace
