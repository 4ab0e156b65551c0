// The video-network adapter over the simulated network: the one fallback from "video" to
// "video1", the three result lines at their levels, and the readiness flags.
#include "game/ads/orrin_adv.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/progress/preferences.h"
#include "tests/game/ads/ads_world.h"

using namespace Velmora;
using ads_test::AdsTest;

namespace {

// Runs the video adapter against a simulated ad network and checks what reaches the screen, the
// log and the readiness flags. Two parameterised suites take their rows from tables: one row sets
// the fill rates and picks a show method, the other sets how the show ends and the log line it
// must leave. Each test builds its world, starts the ads and lets the simulation settle before it
// reads a flag or shows a video.
struct FallbackCase {
  const char* name;
  double videoFill, video1Fill;
  // A pointer to member lets one test body drive both the normal show and its failover variant.
  void (OrrinAds::OrrinAdv::*show)();
  std::optional<std::string> shown;
};

class OrrinFallback : public AdsTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(OrrinFallback, ShowsTheFirstReadyPlacementOfItsChoices) {
  const FallbackCase& fc = GetParam();
  adsim::Config c = ads_test::simConfig();
  c.fillRateById["video"] = fc.videoFill;
  c.fillRateById["video1"] = fc.video1Fill;
  auto& aw = world(c);
  Ads& ads = aw.start();
  auto& orrin = *ads.getComponent<OrrinAds::OrrinAdv>();
  aw.settle();
  // One flag covers both placements. In the FailoverIgnoresVideo row "video" is filled, so the
  // flag is true, yet the failover show must put nothing on screen.
  EXPECT_EQ(orrin.isOrrinInterstitialAvailable, fc.videoFill > 0 || fc.video1Fill > 0);
  (orrin.*fc.show)();
  if (fc.shown) {
    // This has to be an ASSERT, because the next line dereferences the overlay.
    ASSERT_TRUE(aw.sim().fullScreenAdShowing());
    EXPECT_EQ(aw.sim().overlay()->adId, *fc.shown);
  } else {
    EXPECT_FALSE(aw.sim().fullScreenAdShowing());
  }
}

using OrrinAds::OrrinAdv;
INSTANTIATE_TEST_SUITE_P(
    Cases, OrrinFallback,
    ::testing::Values(
        FallbackCase{"VideoReady", 1, 1, &OrrinAdv::ShowOrrinInterstitial, "video"},
        FallbackCase{"OnlyVideo1Ready", 0, 1, &OrrinAdv::ShowOrrinInterstitial, "video1"},
        FallbackCase{"NeitherReady", 0, 0, &OrrinAdv::ShowOrrinInterstitial, std::nullopt},
        FallbackCase{"FailoverWithVideo1", 0, 1, &OrrinAdv::ShowOrrinInterstitial_Failover,
                     "video1"},
        FallbackCase{"FailoverIgnoresVideo", 1, 0, &OrrinAdv::ShowOrrinInterstitial_Failover,
                     std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

struct ResultCase {
  const char* name;
  adsim::ShowFailure failure;
  bool closeEarly;
  std::string line;
  engine::LogLevel level;
};

class OrrinResult : public AdsTest, public ::testing::WithParamInterface<ResultCase> {};

// Holding all three lines lets a test notice a wrong line as well as a lacking one.
const std::vector<std::string> kResultLines{
    "Video failed to show", "Video was skipped - Do NOT reward the player", "Reward the player"};

TEST_P(OrrinResult, ARewardedVideosOutcomeGoesOnlyToTheLogAtItsLevel) {
  const ResultCase& rc = GetParam();
  auto& aw = world();
  // With a single entry in the list, ShowVideo has only the rewarded placement to choose.
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::OrrinRewarded}; });
  aw.settle();
  // The failure is set after the settle, so start-up and loading run without it.
  aw.sim().setFailure(adsim::Network::Orrin, {rc.failure, false});
  ads.ShowVideo();
  aw.seconds(rc.closeEarly ? 1.0 : 5.0);
  if (rc.closeEarly) aw.sim().close();
  aw.frames(1);
  // Comparing whole vectors also proves that the other two lines are absent and that this one
  // appears once.
  EXPECT_EQ(aw.linesAmong(kResultLines), std::vector<std::string>{rc.line});
  EXPECT_EQ(aw.levelOf(rc.line), rc.level);
  EXPECT_EQ(game::Preferences::Instance().Score(), 0) << "this network pays no coins";
}

INSTANTIATE_TEST_SUITE_P(
    Results, OrrinResult,
    ::testing::Values(ResultCase{"Finished", adsim::ShowFailure::None, false, "Reward the player",
                                 engine::LogLevel::Info},
                      ResultCase{"Skipped", adsim::ShowFailure::None, true,
                                 "Video was skipped - Do NOT reward the player",
                                 engine::LogLevel::Warning},
                      ResultCase{"Failed", adsim::ShowFailure::Report, false,
                                 "Video failed to show", engine::LogLevel::Error}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(AdsTest, OrrinInterstitialShowsReportNoResult) {
  auto& aw = world();
  Ads& ads = aw.start([](Ads& a) { a.show_Video = {Show_Video::Orrin, Show_Video::Orrin1}; });
  aw.settle();
  ads.ShowVideo();
  aw.seconds(5.0);
  aw.settle();
  ads.ShowVideo();
  aw.sim().close();
  aw.frames(1);
  // The first show gets five seconds, the second is closed at once. Counting two starts keeps the
  // empty log below from passing merely because nothing was shown.
  EXPECT_EQ(aw.sim().showsStarted(adsim::Network::Orrin), 2);
  EXPECT_TRUE(aw.linesAmong(kResultLines).empty());
}

TEST_F(AdsTest, OrrinFlagsStayFalseBeforeInitialisationAndFollowTheNetworkAfter) {
  auto& aw = world();
  // Clearing the id before the start leaves the network uninitialised, so the explicit call below
  // is what turns the flags on.
  Ads& ads = aw.start([](Ads& a) { a.GP_Orrin_Id.reset(); });
  auto& orrin = *ads.getComponent<OrrinAds::OrrinAdv>();
  aw.settle();
  EXPECT_FALSE(orrin.isOrrinInterstitialAvailable);
  EXPECT_FALSE(orrin.isOrrinRewardedAvailable);

  orrin.InitializeOrrinAds("orrin-game");
  aw.settle();
  EXPECT_TRUE(orrin.isOrrinInterstitialAvailable);
  EXPECT_TRUE(orrin.isOrrinRewardedAvailable);
  orrin.ShowOrrinRewarded();
  aw.frames(1);
  EXPECT_FALSE(orrin.isOrrinRewardedAvailable) << "used up, refreshed the next frame";
  EXPECT_TRUE(orrin.isOrrinInterstitialAvailable);
}

}  // namespace
