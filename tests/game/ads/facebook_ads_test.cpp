// The Audience Network adapter over the simulated network: the reward on close, the next request
// at once after a show, the did-close latch and the activity-destroyed lines, and the banner.
#include "game/ads/facebook_ads.h"

#include <gtest/gtest.h>

#include "game/progress/preferences.h"
#include "tests/game/ads/ads_world.h"

using namespace Velmora;
using ads_test::AdsTest;

namespace {

// Exercises the Audience Network adapter directly: each test takes the component from the
// manager's object, lets the start's requests load, and calls the show methods itself. A show
// clears the availability flag and at once requests the next ad, so the shown ad and its successor
// exist side by side until the close. Closing a rewarded video pays 100 even when it was cut
// short, and the first close of either kind also sets a latch that silences the later
// activity-destroyed lines.
TEST_F(AdsTest, FbRewardedVideoThatClosesPaysOneHundredAndTheNextOneStays) {
  auto& aw = world();
  Ads& ads = aw.start();
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  aw.settle();
  ASSERT_TRUE(fb.isFbRewardedAvailable);
  EXPECT_EQ(aw.count("RewardedVideo Ad loaded and is valid."), 1);
  fb.ShowFBRewarded();
  EXPECT_FALSE(fb.isFbRewardedAvailable);
  EXPECT_EQ(aw.count("Loading FB Rewarded Video"), 2) << "requested before the close";
  fb.ShowFBRewarded();  // before the next one has loaded: nothing
  EXPECT_EQ(aw.sim().showsStarted(adsim::Network::AudienceNetwork), 1);
  aw.seconds(2.0);
  aw.sim().close();  // closed early: still paid, only validation fails
  aw.frames(1);
  EXPECT_EQ(aw.linesAmong({"Rewarded video ad not validated, or no response from server",
                           "Rewarded video ad did close."}),
            (std::vector<std::string>{"Rewarded video ad not validated, or no response from server",
                                      "Rewarded video ad did close."}));
  EXPECT_EQ(game::Preferences::Instance().Score(), 100);
  EXPECT_TRUE(fb.closedOnce());

  ASSERT_TRUE(fb.isFbRewardedAvailable) << "the close disposed only the shown video";
  fb.ShowFBRewarded();
  aw.seconds(5.0);
  EXPECT_EQ(aw.count("Rewarded video ad validated by server"), 1);
  EXPECT_EQ(game::Preferences::Instance().Score(), 200);
}

// The reward saturates like every credit: near the top of int it reads the largest value.
TEST_F(AdsTest, FbRewardAtTheTopOfTheBalanceSaturates) {
  auto& aw = world();
  // Only 47 of the 100 coins fit below the int maximum, so the credit must stop there.
  game::Preferences::Instance().setScore(2'147'483'600);
  Ads& ads = aw.start();
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  aw.settle();
  ASSERT_TRUE(fb.isFbRewardedAvailable);
  fb.ShowFBRewarded();
  aw.seconds(5.0);
  // Makes sure that the close, which pays the reward, has really happened before the balance is
  // compared.
  ASSERT_EQ(aw.count("Rewarded video ad did close."), 1);
  EXPECT_EQ(game::Preferences::Instance().Score(), 2'147'483'647);
}

// The order of the steps matters: both kinds are destroyed first while the latch is clear, then
// one rewarded video closes normally, then both are destroyed again. Only the first two
// destructions may log.
TEST_F(AdsTest, FbActivityDestroyedLogsItsTwoLinesOnlyUntilTheFirstClose) {
  auto& aw = world();
  Ads& ads = aw.start();
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  aw.settle();
  const std::vector<std::string> lines{
      "Interstitial activity destroyed without being closed first.", "Game should resume.",
      "Rewarded video activity destroyed without being closed first.",
      "Game should resume. User should not get a reward.", "Rewarded video ad did close."};

  fb.ShowFBInterstitial();
  aw.sim().destroyActivity();
  // The show has already requested a replacement, and this gives it time to load so that later
  // shows of this kind find an ad.
  aw.settle();
  fb.ShowFBRewarded();
  aw.sim().destroyActivity();
  aw.settle();
  EXPECT_EQ(game::Preferences::Instance().Score(), 0) << "destroyed without a close: no reward";
  EXPECT_FALSE(fb.closedOnce());

  // This video runs its full five seconds and closes, which sets the latch and pays the only
  // reward of the test.
  fb.ShowFBRewarded();
  aw.seconds(5.0);
  aw.settle();
  fb.ShowFBInterstitial();  // after a close of either kind the latch is set for good
  aw.sim().destroyActivity();
  aw.settle();
  fb.ShowFBRewarded();
  aw.sim().destroyActivity();
  aw.settle();
  // Each line appears once. The two destructions after the close add nothing, and the balance of
  // 100 shows that they paid nothing either.
  EXPECT_EQ(aw.linesAmong(lines),
            (std::vector<std::string>{lines[0], lines[1], lines[2], lines[3], lines[4]}));
  EXPECT_EQ(game::Preferences::Instance().Score(), 100);
}

TEST_F(AdsTest, FbInterstitialLoadsShowsAndReportsItsCallbacks) {
  auto& aw = world();
  Ads& ads = aw.start();
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  aw.settle();
  ASSERT_TRUE(fb.isFbInterAvailable);
  fb.ShowFBInterstitial();
  EXPECT_FALSE(fb.isFbInterAvailable);
  aw.sim().click();
  aw.seconds(5.0);
  // The second request comes before the impression because the show sends it at once. Its load
  // finishes after one second, between the click and the close of the five-second ad.
  EXPECT_EQ(aw.linesAmong({"Loading FB Interstitial", "FB Interstitial Ad loaded and is valid.",
                           "FB Interstitial ad logged impression.", "Interstitial ad clicked.",
                           "Interstitial ad did close."}),
            (std::vector<std::string>{
                "Loading FB Interstitial", "FB Interstitial Ad loaded and is valid.",
                "Loading FB Interstitial", "FB Interstitial ad logged impression.",
                "Interstitial ad clicked.", "FB Interstitial Ad loaded and is valid.",
                "Interstitial ad did close."}));
}

TEST_F(AdsTest, FbShowsAfterAFailedLoadShowNothing) {
  adsim::Config c = ads_test::simConfig();
  // Applies to every placement, so both the rewarded video and the interstitial fail their first
  // load.
  c.fillRate = 0.0;
  auto& aw = world(c);
  Ads& ads = aw.start();
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  aw.settle();
  EXPECT_EQ(aw.count("RewardedVideo ad failed to load with error: No fill"), 1);
  EXPECT_EQ(aw.count("FB Interstitial ad failed to load with error: No fill"), 1);
  fb.ShowFBRewarded();
  fb.ShowFBInterstitial();
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  // The one request is the start's: a show that finds no ad does not ask for a new one either.
  EXPECT_EQ(aw.count("Loading FB Rewarded Video"), 1);
}

TEST_F(AdsTest, FbBannerReplacesTheViewAndShowsAtTheTopWhenLoaded) {
  adsim::Config c = ads_test::simConfig();
  // Only this id never fills, so the fb-banner loads in the same test still succeed.
  c.fillRateById["dry"] = 0.0;
  auto& aw = world(c);
  Ads& ads = aw.start();
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  fb.HideBanner();  // no view yet: nothing
  fb.LoadFBBanner("fb-banner", "Small");
  aw.settle();
  EXPECT_TRUE(fb.isFbBannerAvailable);
  fb.LoadFBBanner("fb-banner", "Medium");
  // No time has passed since the request, so the old view is gone already and the new one joins
  // the list only once it has loaded.
  EXPECT_TRUE(aw.sim().banners().empty()) << "the current view was disposed first";
  aw.settle();
  ASSERT_EQ(aw.sim().banners().size(), 1u);
  // The banner spans the full 1280 width, and its y is 720 - 90 = 630.
  EXPECT_EQ(aw.sim().rectOf(aw.sim().banners()[0]), (adsim::ScreenRect{0, 630, 1280, 90}));
  // One impression for the small banner and one for the medium one that replaced it.
  EXPECT_EQ(aw.count("Banner logged impression."), 2);
  fb.HideBanner();
  // The second call finds no view left and must do nothing.
  fb.HideBanner();
  EXPECT_TRUE(aw.sim().banners().empty());

  fb.LoadFBBanner("dry", "Large");
  aw.settle();
  EXPECT_FALSE(fb.isFbBannerAvailable);
  EXPECT_EQ(aw.count("Banner failed to load with error: No fill"), 1);
}

// Pairs an availability flag with the show method that reads it, both as member pointers, so one
// test body serves both kinds of ad.
struct FlagOnlyCase {
  const char* name;
  bool Facebook::FacebookAds::*flag;
  void (Facebook::FacebookAds::*show)();
};

class FbFlagWithoutAnAd : public AdsTest, public ::testing::WithParamInterface<FlagOnlyCase> {};

// The flags are public and the shows can be bound by name: a flag set by hand while no ad of
// that kind was ever requested must not reach for the missing ad.
TEST_P(FbFlagWithoutAnAd, AShowFindsNoAdAndDoesNothing) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) {
    // Without these ids the start requests neither kind, so the adapter holds no ad object when
    // the flag is raised by hand.
    a.GP_FB_Interstitial.reset();
    a.GP_FB_Rewarded.reset();
  });
  auto& fb = *ads.getComponent<Facebook::FacebookAds>();
  aw.settle();
  // GetParam().flag is evaluated first and .* then selects that field of the adapter. The call
  // below needs its extra parentheses because a function call binds tighter than .*.
  fb.*GetParam().flag = true;
  (fb.*GetParam().show)();
  aw.settle();
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  // Counts can't be negative, so a sum of zero means that neither kind was requested, by the start
  // or by the show.
  EXPECT_EQ(aw.count("Loading FB Interstitial") + aw.count("Loading FB Rewarded Video"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, FbFlagWithoutAnAd,
    ::testing::Values(FlagOnlyCase{"Interstitial", &Facebook::FacebookAds::isFbInterAvailable,
                                   &Facebook::FacebookAds::ShowFBInterstitial},
                      FlagOnlyCase{"Rewarded", &Facebook::FacebookAds::isFbRewardedAvailable,
                                   &Facebook::FacebookAds::ShowFBRewarded}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
