// The AdMob adapter over the simulated network: the reward, the order of requests and events of
// the rewarded video, the interstitial's re-request after a close, and the banner views.
#include "game/ads/admob_ads.h"

#include <gtest/gtest.h>

#include "game/progress/preferences.h"
#include "tests/game/ads/ads_world.h"

using namespace Velmora;
using ads_test::AdsTest;

namespace {

// Drives the AdMob adapter by its log lines, the ads on the simulated screen and the saved
// balance. Each test first calls world(), which also opens the preference store, then start(),
// which builds the manager's scene and sends the first requests. settle() then runs 1.5 seconds so
// that the one-second loads finish, and later steps move the clock through a five-second ad. Some
// tests go through the manager's rotation, others call the adapter directly.
struct RewardCase {
  const char* name;
  double amount;
  std::string line;
};

class AdmobReward : public AdsTest, public ::testing::WithParamInterface<RewardCase> {};

// The amount reported by the network reaches only the log line, while the balance grows by a fixed
// 100. The cases also pin the number format: 10.0 prints as 10, 2.5 keeps its fraction, and 1e6
// prints in full without an exponent.
TEST_P(AdmobReward, PaysOneHundredWhateverTheAmountAndLogsTheAmountsPlainForm) {
  adsim::Config c = ads_test::simConfig();
  c.admobRewardAmount = GetParam().amount;
  c.admobRewardType = "gems";
  auto& aw = world(c);
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::AdmobRewarded}; });
  aw.settle();
  ads.ShowVideo();
  aw.seconds(5.0);
  EXPECT_EQ(game::Preferences::Instance().Score(), 100);
  EXPECT_EQ(aw.count(GetParam().line), 1);
  // linesAmong keeps the order of the log, so this comparison also proves that the reward is
  // reported before the close.
  EXPECT_EQ(
      aw.linesAmong({GetParam().line, "HandleRewardBasedVideoClosed event received"}),
      (std::vector<std::string>{GetParam().line, "HandleRewardBasedVideoClosed event received"}));
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, AdmobReward,
    ::testing::Values(
        RewardCase{"Ten", 10.0, "HandleRewardBasedVideoRewarded event received for 10 gems"},
        RewardCase{"Fraction", 2.5, "HandleRewardBasedVideoRewarded event received for 2.5 gems"},
        RewardCase{"Million", 1e6,
                   "HandleRewardBasedVideoRewarded event received for 1000000 gems"}),
    [](const auto& p) { return std::string(p.param.name); });

// The reward saturates like every credit: near the top of int it reads the largest value instead
// of wrapping negative (which the shop would then reset to 0).
TEST_F(AdsTest, AdmobRewardAtTheTopOfTheBalanceSaturates) {
  auto& aw = world();
  // The balance is 47 below the int maximum, so adding 100 would overflow by 53. It is set after
  // world() because the store belongs to that world.
  game::Preferences::Instance().setScore(2'147'483'600);
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::AdmobRewarded}; });
  aw.settle();
  ads.ShowVideo();
  aw.seconds(5.0);
  // Asserted first, since a balance at the maximum would prove little if the reward event had
  // never arrived.
  ASSERT_EQ(aw.count("HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
  EXPECT_EQ(game::Preferences::Instance().Score(), 2'147'483'647);
}

TEST_F(AdsTest, AdmobRewardedClosedEarlyPaysNothing) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::AdmobRewarded}; });
  aw.settle();
  ads.ShowVideo();
  // Two of the ad's five seconds pass, so the video is closed before it has earned its reward.
  aw.seconds(2.0);
  aw.sim().close();
  aw.frames(1);
  EXPECT_EQ(aw.count("HandleRewardBasedVideoClosed event received"), 1);
  EXPECT_EQ(game::Preferences::Instance().Score(), 0);
}

TEST_F(AdsTest, AdmobRewardedShownBeforeItsFirstLoadShowsAndRequestsNothing) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::AdmobRewarded}; });
  // start() ran only one frame and the load takes a second, so nothing is ready here. The call
  // goes straight to the adapter, past the manager's rotation.
  ads.getComponent<Admob::AdmobAds>()->ShowAdmobRewarded();
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  aw.settle();
  // The single request is the one made at the start; the early show must not add a second, and the
  // first load must still complete.
  EXPECT_EQ(aw.count("Loading Admob Rewarded Video"), 1);
  EXPECT_EQ(aw.count("HandleRewardBasedVideoLoaded event received"), 1);
}

TEST_F(AdsTest, AdmobRewardedRequestsTheNextVideoBeforeTheShownOneCloses) {
  auto& aw = world();
  Ads& ads = aw.start();
  auto& admob = *ads.getComponent<Admob::AdmobAds>();
  aw.settle();
  ASSERT_TRUE(admob.isAdmobRewardedAvailable);
  admob.ShowAdmobRewarded();
  ASSERT_TRUE(aw.sim().fullScreenAdShowing());
  // One request comes from the start and the second from the show itself, with no time passed in
  // between.
  EXPECT_EQ(aw.count("Loading Admob Rewarded Video"), 2) << "at once, with the show";
  aw.seconds(1.0);
  EXPECT_EQ(aw.count("HandleRewardBasedVideoLoaded event received"), 2) << "loaded while up";
  EXPECT_TRUE(aw.sim().fullScreenAdShowing());
  aw.sim().click();
  // With the second already run above, these four complete the five-second ad, which then closes
  // by itself.
  aw.seconds(4.0);
  EXPECT_EQ(aw.linesAmong({"HandleRewardBasedVideoOpened event received",
                           "HandleRewardBasedVideoStarted event received",
                           "HandleRewardBasedVideoLeftApplication event received",
                           "HandleRewardBasedVideoClosed event received"}),
            (std::vector<std::string>{"HandleRewardBasedVideoOpened event received",
                                      "HandleRewardBasedVideoStarted event received",
                                      "HandleRewardBasedVideoLeftApplication event received",
                                      "HandleRewardBasedVideoClosed event received"}));
}

TEST_F(AdsTest, AfterAFailedRewardedLoadAdmobServesNoRewardedVideo) {
  adsim::Config c = ads_test::simConfig();
  // The zero fill rate applies to this one ad id, so the other placements still load.
  c.fillRateById["admob-rewarded"] = 0.0;
  auto& aw = world(c);
  Ads& ads = aw.start();
  auto& admob = *ads.getComponent<Admob::AdmobAds>();
  aw.settle();
  EXPECT_EQ(aw.count("HandleRewardBasedVideoFailedToLoad event received with message: No fill"), 1);
  EXPECT_FALSE(admob.isAdmobRewardedAvailable);
  admob.ShowAdmobRewarded();
  aw.settle();
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  EXPECT_EQ(aw.count("Loading Admob Rewarded Video"), 1) << "nothing is retried";
}

TEST_F(AdsTest, AdmobInterstitialIsRequestedAgainTenGameSecondsAfterItCloses) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.show_Interstitial = {Show_Interstitial::Admob}; });
  auto& admob = *ads.getComponent<Admob::AdmobAds>();
  aw.settle();
  EXPECT_TRUE(admob.isAdmobInterAvailable);
  ads.ShowInterstitial();
  ASSERT_TRUE(aw.sim().fullScreenAdShowing());
  // The ad ends and closes here, and the ten-second wait counts from this close, not from the
  // show.
  aw.seconds(5.0);
  EXPECT_EQ(aw.count("HandleAdClosed event received"), 1);
  ads.ShowInterstitial();  // in the window before the next request: nothing to show
  EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  // 9.9 seconds after the close is still inside the wait, so the count stays at the start's one
  // request. The next 0.2 seconds pass the ten-second mark and bring the second.
  aw.seconds(9.9);
  EXPECT_EQ(aw.count("Loading Admob Interstitial"), 1);
  aw.seconds(0.2);
  EXPECT_EQ(aw.count("Loading Admob Interstitial"), 2);
  // The new request needs its one second of loading before the last show can find an ad.
  aw.seconds(1.0);
  ads.ShowInterstitial();
  EXPECT_TRUE(aw.sim().fullScreenAdShowing());
}

TEST_F(AdsTest, AdmobBannerRequestsReplaceTheViewAndFailuresClearTheFlag) {
  adsim::Config c = ads_test::simConfig();
  c.fillRateById["dry-banner"] = 0.0;
  auto& aw = world(c);
  Ads& ads = aw.start();
  auto& admob = *ads.getComponent<Admob::AdmobAds>();
  admob.AdmobBanner("admob-banner", "Normal");
  aw.settle();
  EXPECT_TRUE(admob.isAdmobBannerAvailable);
  admob.AdmobBanner("dry-banner", "Medium");
  aw.settle();
  // The view whose load failed is still listed, so one entry means that the earlier banner was
  // removed, not that the new one was shown.
  ASSERT_EQ(aw.sim().banners().size(), 1u) << "the replaced view left the screen";
  EXPECT_EQ(aw.sim().banners()[0].adId, "dry-banner");
  EXPECT_FALSE(admob.isAdmobBannerAvailable);
  EXPECT_EQ(aw.count("HandleFailedToReceiveAd event received with message: No fill"), 1);
  EXPECT_EQ(aw.count("Loading Admob Banner"), 2);
}

}  // namespace
