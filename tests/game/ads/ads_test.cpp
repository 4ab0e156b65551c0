// The ad manager over the real adapters and the simulated networks: the remove-ads flag, the two
// rotations and their failure paths, the creation rule, network initialisation, banners, the
// store pages and the callers' rule.
#include "game/ads/ads.h"

#include <gtest/gtest.h>

#include "engine/platform/platform.h"
#include "engine/store/prefs.h"
#include "game/ads/calling_test_ads.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "kits/adsim/orrin/advertisement.h"
#include "kits/adsim/orrin/orrin_network.h"
#include "tests/game/ads/ads_world.h"

using namespace Velmora;
using ads_test::AdsTest;
using engine::Platform;

namespace {

// Checks how the manager picks a network, moves its rotation and survives failures, using the log,
// the simulated ads and the opened addresses. The lines listed here are the ones the manager logs
// itself; linesAmong filters the log by them, so adapter and engine lines don't disturb the
// expected sequences. A test sets the sequences in the callback given to start(), which runs
// before the manager starts, and then sends requests and reads the position. Calling world() again
// drops the running world and opens a new one on the same folder, as a restart does.
const std::vector<std::string> kManagerLines{"empty video sequences",
                                             "Admob Rewarded",
                                             "Facebook Rewarded",
                                             "Orrin",
                                             "Orrin1",
                                             "Orrin Rewarded",
                                             "Facebook Interstitial",
                                             "Admob Interstitial",
                                             "empty interstitial",
                                             "Facebook Rewarded NOT Available",
                                             "Facebook Interstitial NOT Available",
                                             "Admob Interstitial NOT Available",
                                             "FB Banner NOT Available"};

TEST_F(AdsTest, TheConfigurationHeadingCarriesItsLabel) {
  EXPECT_EQ(kEditorHeading, "Ads Sdk 0.34 beta");
}

// One stored flag value and whether it must count as removed. The value 2 shows that the manager
// compares with exactly 1 and does not treat every nonzero value as set.
struct FlagCase {
  const char* name;
  int removeAds;
  bool removed;
};

class RemoveAdsFlag : public AdsTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(RemoveAdsFlag, OnlyOneSilencesRequestsWhilePagesAndTheAwakeScreenStay) {
  const FlagCase& fc = GetParam();
  auto& aw = world();
  // Written after world(), which opens the store, and before start(), because the flag already
  // decides whether the networks are initialised.
  engine::Prefs::set(game::kRemoveAds, fc.removeAds);
  Ads& ads = aw.start([](Ads& a) {
    a.show_Video = {Show_Video::AdmobRewarded, Show_Video::Empty};
    a.show_Interstitial = {Show_Interstitial::Admob, Show_Interstitial::Empty};
  });
  aw.settle();
  EXPECT_EQ(Platform::screenSleepTimeout(), engine::SleepTimeout::NeverSleep);
  EXPECT_EQ(aw.count("Loading Admob Rewarded Video"), fc.removed ? 0 : 1) << "initialisation";
  EXPECT_EQ(adsim::orrin::Advertisement::isInitialized(), !fc.removed);

  ads.ShowVideo();
  ads.ShowInterstitial();
  ads.Show_FB_Banner();
  ads.Show_Admob_Native_Banner();
  aw.settle();
  // With ads removed the manager logs nothing at all, not even a line for a skipped entry.
  const std::vector<std::string> expected =
      fc.removed ? std::vector<std::string>{}
                 : std::vector<std::string>{"Admob Rewarded", "Admob Interstitial"};
  EXPECT_EQ(aw.linesAmong(kManagerLines), expected);
  // Each sequence has two entries, so one accepted request moves its position from 0 to 1. A
  // request refused by the flag leaves the position at 0.
  EXPECT_EQ(ads.videoPosition(), fc.removed ? 0 : 1);
  EXPECT_EQ(ads.interstitialPosition(), fc.removed ? 0 : 1);
  EXPECT_EQ(aw.sim().banners().size(), fc.removed ? 0u : 2u);
  // The video lasts five seconds and only 1.5 have passed since the request, so it is still up
  // when ads are allowed.
  EXPECT_EQ(aw.sim().fullScreenAdShowing(), !fc.removed);

  ads.RateUs();
  ads.MoreGames();
  // The store pages open for every flag value, because they are not ads.
  EXPECT_EQ(Platform::openedUrls().size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Values, RemoveAdsFlag,
                         ::testing::Values(FlagCase{"Zero", 0, false}, FlagCase{"One", 1, true},
                                           FlagCase{"Two", 2, false}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, RemoveAdsSetsTheFlagForGoodAndTakesOnlyTheAudienceNetworkBannerAway) {
  auto& aw = world();
  Ads& ads = aw.start();
  ads.RemoveAds();  // no banner was ever requested: it only sets the flag
  EXPECT_TRUE(ads.AdsRemoved());
  EXPECT_EQ(aw.store().dirtyCount(), 0u) << "flushed at once";
  // Clears the flag again so that the banner requests below are accepted and RemoveAds can be
  // tried with banners on screen.
  engine::Prefs::set(game::kRemoveAds, 0);

  ads.Show_FB_Banner();
  ads.Show_Admob_Native_Banner();
  aw.settle();
  ASSERT_EQ(aw.sim().banners().size(), 2u);
  ads.RemoveAds();
  // Only the Audience Network banner goes. The AdMob one stays visible until its own hide call,
  // which must work although the flag is now set.
  ASSERT_EQ(aw.sim().banners().size(), 1u);
  EXPECT_EQ(aw.sim().banners()[0].network, adsim::Network::AdMob);
  EXPECT_TRUE(aw.sim().banners()[0].visible) << "the AdMob banner waits for its hide call";
  ads.Hide_Admob_Native_Banner();
  EXPECT_FALSE(aw.sim().banners()[0].visible) << "hides ignore the flag";

  // This destroys the old world, so aw and ads dangle from here on; the rest of the test goes
  // through w and again.
  world();  // the next run
  Ads& again = w->start();
  w->settle();
  EXPECT_TRUE(again.AdsRemoved());
  EXPECT_EQ(w->count("Loading Admob Rewarded Video"), 0) << "no network initialised";
}

// With one entry the next position is (0 + 1) % 1 = 0, so the rotation stays where it is and the
// same network gets every request.
TEST_F(AdsTest, ASequenceOfOneEntrySendsEveryRequestToIt) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::Orrin}; });
  aw.settle();
  for (int i = 0; i < 3; ++i) {
    ads.ShowVideo();
    EXPECT_EQ(ads.videoPosition(), 0);
  }
  EXPECT_EQ(aw.count("Orrin"), 3);
}

TEST_F(AdsTest, EmptyThenOrrinRewardedAlternate) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) {
    a.show_Video = {Show_Video::Empty, Show_Video::OrrinRewarded};
  });
  aw.settle();
  ads.ShowVideo();
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  ads.ShowVideo();
  // Asserted because the next line dereferences the overlay, which needs an ad on screen.
  ASSERT_TRUE(aw.sim().fullScreenAdShowing()) << "the Orrin adapter was called";
  EXPECT_EQ(aw.sim().overlay()->adId, "rewardedVideo");
  // The third request wraps round to the empty entry. No time has passed, so its line is logged
  // while the second request's ad is still up.
  ads.ShowVideo();
  EXPECT_EQ(aw.linesAmong(kManagerLines),
            (std::vector<std::string>{"empty video sequences", "Orrin Rewarded",
                                      "empty video sequences"}));
}

// An unknown value logs nothing but still uses up its turn. Five video requests meet Empty, 42,
// Orrin1, Empty, 42, which gives three lines and position 5 % 3 = 2. Three interstitial requests
// meet Empty, -1, Empty, which gives two lines and position 3 % 2 = 1.
TEST_F(AdsTest, RequestsWalkTheSequenceInRotationAndUnknownValuesOnlyAdvance) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) {
    a.show_Video = {Show_Video::Empty, static_cast<Show_Video>(42), Show_Video::Orrin1};
    a.show_Interstitial = {Show_Interstitial::Empty, static_cast<Show_Interstitial>(-1)};
  });
  for (int i = 0; i < 5; ++i) ads.ShowVideo();
  for (int i = 0; i < 3; ++i) ads.ShowInterstitial();
  EXPECT_EQ(aw.linesAmong(kManagerLines),
            (std::vector<std::string>{"empty video sequences", "Orrin1", "empty video sequences",
                                      "empty interstitial", "empty interstitial"}));
  EXPECT_EQ(ads.videoPosition(), 2);
  EXPECT_EQ(ads.interstitialPosition(), 1);
}

// One guarded call and the failure injected into its network. An empty video or interstitial list
// leaves the fixture's single Empty entry in place, and request is the manager method that is
// called twice.
struct GuardCase {
  const char* name;
  adsim::Network network;
  adsim::FailureInjection failure;
  std::vector<Show_Video> video;
  std::vector<Show_Interstitial> interstitial;
  void (Ads::*request)();
  std::string failedLine;
  std::string nextLine;  // what the following request logs: it went to the next entry
};

class GuardedCalls : public AdsTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(GuardedCalls, AFailingCallLogsItsNotAvailableLineAndTheRotationAdvances) {
  const GuardCase& gc = GetParam();
  auto& aw = world();
  Ads& ads = aw.start([&](Ads& a) {
    if (!gc.video.empty()) a.show_Video = gc.video;
    if (!gc.interstitial.empty()) a.show_Interstitial = gc.interstitial;
  });
  aw.settle();
  // Injected only after the start's requests have settled, so the ads are loaded and the failure
  // hits the tested call instead of the initialisation.
  aw.sim().setFailure(gc.network, gc.failure);
  (ads.*gc.request)();
  (ads.*gc.request)();
  // Exactly two lines are expected, so a failed call must not log its success line as well. The
  // second line comes from the next entry, which shows that the rotation moved on. Banners have no
  // rotation, so that case repeats its own line.
  EXPECT_EQ(aw.linesAmong(kManagerLines), (std::vector<std::string>{gc.failedLine, gc.nextLine}));
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
}

// Makes shows throw and leaves the second switch off. The banner case turns on only that second
// switch, because its failure comes from requesting the banner.
const adsim::FailureInjection kShowThrows{adsim::ShowFailure::Throw, false};

// AdMob's rewarded video has no row here: its call is not guarded, and a failure there leaves the
// position unchanged, as a later test shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, GuardedCalls,
    ::testing::Values(GuardCase{"AudienceNetworkVideo",
                                adsim::Network::AudienceNetwork,
                                kShowThrows,
                                {Show_Video::FacbookRewarded, Show_Video::Empty},
                                {},
                                &Ads::ShowVideo,
                                "Facebook Rewarded NOT Available",
                                "empty video sequences"},
                      GuardCase{"AudienceNetworkInterstitial",
                                adsim::Network::AudienceNetwork,
                                kShowThrows,
                                {},
                                {Show_Interstitial::Facebook, Show_Interstitial::Empty},
                                &Ads::ShowInterstitial,
                                "Facebook Interstitial NOT Available",
                                "empty interstitial"},
                      GuardCase{"AdMobInterstitial",
                                adsim::Network::AdMob,
                                kShowThrows,
                                {},
                                {Show_Interstitial::Admob, Show_Interstitial::Empty},
                                &Ads::ShowInterstitial,
                                "Admob Interstitial NOT Available",
                                "empty interstitial"},
                      GuardCase{"AudienceNetworkBanner",
                                adsim::Network::AudienceNetwork,
                                {adsim::ShowFailure::None, true},
                                {},
                                {},
                                &Ads::Show_FB_Banner,
                                "FB Banner NOT Available",
                                "FB Banner NOT Available"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, AnAudienceNetworkShowThatWorksLogsItsSuccessLineAfterTheCall) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::FacbookRewarded}; });
  aw.settle();
  ads.ShowVideo();
  EXPECT_TRUE(aw.sim().fullScreenAdShowing());
  const int firstRequest = aw.log().indexOf("Loading FB Rewarded Video");
  // The search begins one past the start's request, so it finds the one made by the show.
  const int nextRequest = aw.log().indexOf("Loading FB Rewarded Video", firstRequest + 1);
  // A search that finds nothing gives a negative index, which would satisfy the less-than check
  // below without proving anything.
  ASSERT_GE(nextRequest, 0);
  EXPECT_LT(nextRequest, aw.log().indexOf("Facebook Rewarded"))
      << "the call (which requests the next video) comes before the line";
}

// Here the exception leaves the entry's call and ends the whole request before the position moves,
// unlike the guarded calls, which log a line and advance.
TEST_F(AdsTest, AFailureInAnUnguardedCallStopsTheRequestWithoutAdvancing) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) {
    a.show_Video = {Show_Video::AdmobRewarded, Show_Video::Empty};
  });
  aw.settle();
  aw.sim().setFailure(adsim::Network::AdMob, kShowThrows);
  ads.ShowVideo();
  // The position advances only after the entry's call returns, so the failed entry keeps its turn
  // and the next request tries it again.
  EXPECT_EQ(ads.videoPosition(), 0);
  EXPECT_EQ(aw.levelOf("ADS: [ShowVideo] stopped: admob: rewarded show failed (injected)"),
            engine::LogLevel::Error);
  // An empty injection lifts the failure. The second request then goes to the same entry,
  // succeeds, and only now moves the position to 1.
  aw.sim().setFailure(adsim::Network::AdMob, {});
  ads.ShowVideo();
  EXPECT_TRUE(aw.sim().fullScreenAdShowing());
  EXPECT_EQ(ads.videoPosition(), 1);
  // The manager logs this line before it calls the adapter, so the failed attempt leaves one as
  // well.
  EXPECT_EQ(aw.linesAmong(kManagerLines),
            (std::vector<std::string>{"Admob Rewarded", "Admob Rewarded"}));
}

// The object carries only the manager. A missing adapter is reported once as an error at the
// start, and a request for its network then takes the same path as a failed show: the line is
// logged and the rotation advances.
TEST_F(AdsTest, WithoutItsAdaptersTheManagerReportsAndKeepsGoing) {
  auto& aw = world();
  Ads* ads = nullptr;
  // The builder captures ads by reference and fills it in when loadNow builds the scene, so the
  // pointer must not be used before that call.
  engine::SceneManager::registerScene("bare", [&] {
    auto& go = engine::GameObject::create("AdsManager");
    ads = &go.addComponent<Ads>();
    ads->show_Video = {Show_Video::FacbookRewarded, Show_Video::Empty};
  });
  engine::SceneManager::loadNow("bare");
  aw.frames(1);
  EXPECT_EQ(aw.levelOf("ADS: [AdsManager] has no FacebookAds; requests for its network fail"),
            engine::LogLevel::Error);
  ads->ShowVideo();
  ads->ShowVideo();
  EXPECT_EQ(aw.linesAmong(kManagerLines),
            (std::vector<std::string>{"Facebook Rewarded NOT Available", "empty video sequences"}));
}

// The first manager keeps its sequence and position through a scene change, and an object built
// later with the same component must give way to it without sending any request.
TEST_F(AdsTest, ASecondAdsObjectRemovesItselfAndTheFirstLivesOnAcrossScenes) {
  auto& aw = world();
  EXPECT_FALSE(Ads::Instance) << "none until one has been created";
  Ads& first = aw.start([](Ads& a) { a.show_Video = {Show_Video::Empty, Show_Video::Orrin}; });
  ASSERT_EQ(Ads::Instance.get(), &first);
  first.ShowVideo();
  ASSERT_EQ(first.videoPosition(), 1);

  engine::SceneManager::registerScene("MainMenu", [] {
    // The copy gets a different sequence, so the last request of the test would log another line
    // if the copy had taken over.
    ads_test::makeAdsObject([](Ads& a) { a.show_Video = {Show_Video::AdmobRewarded}; });
  });
  engine::SceneManager::load("MainMenu");
  // Gives the engine frames to change the scene and to finish removing the second object before
  // the managers are counted.
  aw.frames(3);
  EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");
  EXPECT_EQ(Ads::Instance.get(), &first);
  EXPECT_EQ(first.videoPosition(), 1);
  int managers = 0;
  // The comparison gives 0 or 1, so the sum is the number of manager components still alive.
  aw.engine().forEachComponent([&](engine::Component& c) { managers += c.typeName() == "Ads"; });
  EXPECT_EQ(managers, 1);
  // The one request comes from the first manager's start.
  EXPECT_EQ(aw.count("Loading Admob Rewarded Video"), 1) << "the copy initialised nothing";
  first.ShowVideo();
  // Position 1 of the first manager's sequence is Orrin, so this line proves that its own state is
  // still the one in use.
  EXPECT_EQ(aw.count("Orrin"), 1);
}

// An absent id means that no request is made, while an empty string counts as an id and is sent
// on, so the network itself rejects it with an error line.
TEST_F(AdsTest, InitialisationSkipsAbsentIdsAndPassesEmptyOnesOn) {
  auto& aw = world();
  aw.start([](Ads& a) {
    a.GP_Admob_Rewarded.reset();
    a.GP_FB_Rewarded = "";
  });
  aw.settle();
  EXPECT_EQ(aw.sim().admobAppId(), std::optional<std::string>("admob-app"));
  EXPECT_EQ(adsim::orrin::Advertisement::isInitialized(), true);
  EXPECT_EQ(aw.sim().orrin().gameId(), "orrin-game");
  EXPECT_TRUE(aw.sim().orrin().testMode());
  EXPECT_EQ(aw.count("Loading Admob Rewarded Video"), 0);
  // The list leaves out the AdMob rewarded request, and the comparison also fixes the order in
  // which the start sends the remaining ones.
  EXPECT_EQ(aw.linesAmong({"Loading Admob Interstitial", "Loading FB Interstitial",
                           "Loading FB Rewarded Video"}),
            (std::vector<std::string>{"Loading Admob Interstitial", "Loading FB Interstitial",
                                      "Loading FB Rewarded Video"}));
  EXPECT_EQ(aw.count("RewardedVideo ad failed to load with error: Invalid request: empty ad id"),
            1);
}

// opened is the complete list of addresses, so a page opened twice, or one opened for a value
// outside the enum, fails the comparison.
struct PageCase {
  const char* name;
  GooglePlayAccount account;
  std::vector<std::string> opened;
};

class StorePages : public AdsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(StorePages, MoreGamesOpensTheAccountsDeveloperPageAsOneAddress) {
  auto& aw = world();
  Ads& ads = aw.start([&](Ads& a) { a.googlePlayAccount = GetParam().account; });
  ads.MoreGames();
  EXPECT_EQ(Platform::openedUrls(), GetParam().opened);
}

// The last row casts 2, which is neither account, and expects no page to open.
INSTANTIATE_TEST_SUITE_P(
    Accounts, StorePages,
    ::testing::Values(PageCase{"KestrineGames",
                               GooglePlayAccount::KestrineGames,
                               {"https://play.google.com/store/apps/dev?id=7392518046613577210"}},
                      PageCase{"VelmoraGames",
                               GooglePlayAccount::VelmoraGames,
                               {"https://play.google.com/store/apps/developer?id=Velmora+Games"}},
                      PageCase{"OutsideItsValues", static_cast<GooglePlayAccount>(2), {}}),
    [](const auto& p) { return std::string(p.param.name); });

// The id is joined to the address without any escaping, so the ampersand and the space arrive
// exactly as configured.
TEST_F(AdsTest, RateUsAppendsTheBundleIdUnchanged) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.GP_Bundle_Id = "com.example.game&hl=en x"; });
  ads.RateUs();
  EXPECT_EQ(Platform::openedUrls(),
            std::vector<std::string>{
                "https://play.google.com/store/apps/details?id=com.example.game&hl=en x"});
}

// configure is a plain function pointer, so the rows can use only lambdas that capture nothing.
// show picks the manager's method for the network under test.
struct BannerCase {
  const char* name;
  void (*configure)(Ads&);
  void (Ads::*show)();
  adsim::ScreenRect expected;  // on the fixture's 1280 x 720 screen
  std::string loadedLine;
};

class Banners : public AdsTest, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(Banners, EachKindShowsAtItsSizeAndPosition) {
  const BannerCase& bc = GetParam();
  auto& aw = world();
  Ads& ads = aw.start(bc.configure);
  ads.Hide_FB_Banner();  // before any banner: nothing to hide
  ads.Hide_Admob_Native_Banner();
  (ads.*bc.show)();
  aw.settle();
  ASSERT_EQ(aw.sim().banners().size(), 1u);
  const adsim::BannerState& b = aw.sim().banners()[0];
  EXPECT_TRUE(b.visible);
  EXPECT_EQ(aw.sim().rectOf(b), bc.expected);
  const int request = aw.log().indexOf(bc.show == &Ads::Show_FB_Banner ? "Loading FB Banner"
                                                                       : "Loading Admob Banner");
  // Checked before the index is cast to an unsigned type below, where a negative value would turn
  // into a huge start position.
  ASSERT_GE(request, 0);
  // Searching from the request onwards proves that the load was reported after it.
  EXPECT_GE(aw.log().indexOf(bc.loadedLine, static_cast<std::size_t>(request)), 0);
}

// The rectangles follow from the 1280 x 720 screen. A 320 x 50 banner centred across it starts at
// x = (1280 - 320) / 2 = 480 and y = 720 - 50 = 670. The 300 x 250 AdMob rectangle sits in a
// corner at x = 1280 - 300 = 980, while the Audience Network one is centred at x = 490 and y = 720
// - 250 = 470. The remaining kinds take the full width.
INSTANTIATE_TEST_SUITE_P(
    Kinds, Banners,
    ::testing::Values(BannerCase{"AdmobNormal",
                                 [](Ads& a) { a.admob_Banner = Admob_Banner::Banner; },
                                 &Ads::Show_Admob_Native_Banner,
                                 {480, 670, 320, 50},
                                 "HandleAdLoaded event received"},
                      BannerCase{"AdmobMedium",
                                 [](Ads& a) { a.admob_Banner = Admob_Banner::MediumRectangle; },
                                 &Ads::Show_Admob_Native_Banner,
                                 {980, 0, 300, 250},
                                 "HandleAdLoaded event received"},
                      BannerCase{"AdmobSmart",
                                 [](Ads& a) { a.admob_Banner = Admob_Banner::SmartBanner; },
                                 &Ads::Show_Admob_Native_Banner,
                                 {0, 670, 1280, 50},
                                 "HandleAdLoaded event received"},
                      BannerCase{"FbSmall",
                                 [](Ads& a) { a.fB_Banner = FB_Banner::BANNER_HEIGHT_50; },
                                 &Ads::Show_FB_Banner,
                                 {0, 670, 1280, 50},
                                 "Banner loaded and is valid."},
                      BannerCase{"FbMedium",
                                 [](Ads& a) { a.fB_Banner = FB_Banner::BANNER_HEIGHT_90; },
                                 &Ads::Show_FB_Banner,
                                 {0, 630, 1280, 90},
                                 "Banner loaded and is valid."},
                      BannerCase{"FbLarge",
                                 [](Ads& a) { a.fB_Banner = FB_Banner::RECTANGLE_HEIGHT_250; },
                                 &Ads::Show_FB_Banner,
                                 {490, 470, 300, 250},
                                 "Banner loaded and is valid."}),
    [](const auto& p) { return std::string(p.param.name); });

// The value 9 matches no banner kind on either network, so neither adapter may even be asked to
// load.
TEST_F(AdsTest, BannerKindsOutsideTheirValuesRequestNothing) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) {
    a.fB_Banner = static_cast<FB_Banner>(9);
    a.admob_Banner = static_cast<Admob_Banner>(9);
  });
  ads.Show_FB_Banner();
  ads.Show_Admob_Native_Banner();
  aw.settle();
  EXPECT_TRUE(aw.sim().banners().empty());
  EXPECT_EQ(aw.count("Loading FB Banner") + aw.count("Loading Admob Banner"), 0);
}

// The first scene has only the caller and no manager, so its request must be dropped quietly. The
// second scene relies on the manager from start() living on through the scene change.
TEST_F(AdsTest, CallingTestAdsAsksForAVideoOnlyWhenTheManagerExists) {
  auto& aw = world();
  engine::SceneManager::registerScene(
      "alone", [] { engine::GameObject::create("caller").addComponent<game::CallingTestAds>(); });
  engine::SceneManager::loadNow("alone");
  aw.frames(1);
  EXPECT_TRUE(aw.linesAmong(kManagerLines).empty());

  aw.start();
  engine::SceneManager::registerScene(
      "test", [] { engine::GameObject::create("caller").addComponent<game::CallingTestAds>(); });
  engine::SceneManager::load("test");
  aw.frames(2);
  // One line only: the caller asks once, and the fixture's default sequence holds a single Empty
  // entry.
  EXPECT_EQ(aw.linesAmong(kManagerLines), std::vector<std::string>{"empty video sequences"});
}

TEST_F(AdsTest, RewardedCoinsLandInTheStoreAndSurviveARestart) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) {
    a.show_Video = {Show_Video::AdmobRewarded, Show_Video::FacbookRewarded};
  });
  aw.settle();
  ads.ShowVideo();  // AdMob, watched to the end
  // Slightly longer than the five-second ad, so it has ended and paid before the next request goes
  // to the second entry.
  aw.seconds(5.1);
  ads.ShowVideo();  // Audience Network, closed
  aw.seconds(5.1);
  EXPECT_EQ(game::Preferences::Instance().Score(), 200);

  // The old world is destroyed before the new one opens the folder, so the 200 can come only from
  // what was stored. aw and ads must not be used after this line.
  world();  // a new run on the same folder
  EXPECT_EQ(game::Preferences::Instance().Score(), 200);
}

}  // namespace
