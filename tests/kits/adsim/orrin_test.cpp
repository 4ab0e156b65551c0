// The simulated video network: nothing is ready before initialisation; placements are fetched by
// the network itself, used up by a show and fetched again; a placement that did not fill is
// tried again later; a show ends with Finished, Skipped or Failed.
#include <gtest/gtest.h>

#include <optional>

#include "kits/adsim/orrin/advertisement.h"
#include "kits/adsim/sdk_error.h"
#include "tests/kits/adsim/sim_world.h"

using namespace adsim;
using adsim::orrin::Advertisement;
using adsim::orrin::ShowOptions;
using adsim::orrin::ShowResult;
using adsim_test::deterministicConfig;
using adsim_test::SimWorld;

namespace {

// isReady() does more than answer: asking about a placement makes it known to the network, which
// fetches it once initialised. "other" is therefore ready one latency after the first question
// about it, not after initialisation.
TEST(OrrinSim, PlacementsAreFetchedByTheNetworkOnlyOnceInitialised) {
  SimWorld w;
  EXPECT_FALSE(Advertisement::isReady("video"));
  // Twice the load latency, so a fetch begun too early would have finished and shown up here.
  w.world.seconds(2.0);
  EXPECT_FALSE(Advertisement::isReady("video")) << "not initialised";
  Advertisement::initialize("1234", true);
  EXPECT_TRUE(Advertisement::isInitialized());
  EXPECT_FALSE(Advertisement::isReady("video"));
  w.world.seconds(1.0);
  EXPECT_TRUE(Advertisement::isReady("video"));
  EXPECT_FALSE(Advertisement::isReady("other")) << "asked for the first time: fetching now";
  w.world.seconds(1.0);
  EXPECT_TRUE(Advertisement::isReady("other"));
}

// The refusal is silent: nothing is thrown, and isInitialized() is what tells the caller.
TEST(OrrinSim, AnEmptyGameIdIsRefused) {
  SimWorld w;
  Advertisement::initialize("", true);
  EXPECT_FALSE(Advertisement::isInitialized());
}

TEST(OrrinSim, AShowUsesTheAdUpAndTheNextOneIsFetched) {
  SimWorld w;
  Advertisement::initialize("1234", true);
  // The answer is ignored; the call is made so that the placement gets fetched.
  Advertisement::isReady("video");
  w.world.seconds(1.0);
  Advertisement::show("video", ShowOptions{});
  ASSERT_NE(w.sim->overlay(), nullptr);
  EXPECT_EQ(w.sim->overlay()->adId, "video");
  EXPECT_TRUE(w.sim->overlay()->testAd);
  EXPECT_FALSE(Advertisement::isReady("video"));
  // One second covers the fetch but not the five-second ad, so the next ad is ready before the
  // current one has closed.
  w.world.seconds(1.0);
  EXPECT_TRUE(Advertisement::isReady("video")) << "fetched again while the ad plays";
}

// The first load fails at 1.0 s and the retry is due ten seconds later, at 11.0 s. The count is
// still 1 at 10.9 s and becomes 2 by 11.1 s.
TEST(OrrinSim, AnUnfilledPlacementIsTriedAgainAfterTheRetryDelay) {
  adsim::Config c = deterministicConfig();
  c.fillRate = 0.0;
  c.orrinRetrySeconds = 10.0;
  SimWorld w(c);
  Advertisement::initialize("1234", true);
  Advertisement::isReady("video");
  w.world.seconds(1.0);
  EXPECT_EQ(w.sim->loadsRequested(Network::Orrin), 1);
  w.world.seconds(9.9);
  EXPECT_EQ(w.sim->loadsRequested(Network::Orrin), 1);
  w.world.seconds(0.2);
  EXPECT_EQ(w.sim->loadsRequested(Network::Orrin), 2);
}

// One row: how the show is made to fail, whether the ad is closed before its end, and the result
// that must reach the callback.
struct ResultCase {
  const char* name;
  ShowFailure failure;
  bool closeEarly;
  ShowResult expected;
};

class OrrinSimResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(OrrinSimResult, AShowEndsWithItsResultOnTheMainThread) {
  const ResultCase& rc = GetParam();
  SimWorld w;
  Advertisement::initialize("1234", true);
  Advertisement::isReady("rewardedVideo");
  w.world.seconds(1.0);
  // Empty until the callback runs, which tells "no result yet" apart from every real result.
  std::optional<ShowResult> result;
  ShowOptions options;
  options.resultCallback = [&](ShowResult r) { result = r; };
  // Set after the placement has loaded, and with load failures off, so the row affects the show
  // alone.
  w.sim->setFailure(Network::Orrin, {rc.failure, false});
  Advertisement::show("rewardedVideo", options);
  EXPECT_FALSE(result) << "never inside the call";
  w.world.seconds(rc.closeEarly ? 1.0 : 5.0);
  if (rc.closeEarly) w.sim->close();
  w.world.frame();
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, rc.expected);
}

// A reported failure comes through the callback like the other results, not as an exception. That
// row also waits the full five seconds, though no ad plays.
INSTANTIATE_TEST_SUITE_P(
    Cases, OrrinSimResult,
    ::testing::Values(ResultCase{"WatchedToTheEnd", ShowFailure::None, false, ShowResult::Finished},
                      ResultCase{"ClosedEarly", ShowFailure::None, true, ShowResult::Skipped},
                      ResultCase{"ReportedFailure", ShowFailure::Report, false,
                                 ShowResult::Failed}),
    [](const auto& p) { return std::string(p.param.name); });

// The placement is shown straight after initialisation, before a fetch could finish, and the
// failure arrives through the callback a frame later. With Throw set, the same call throws even
// though the placement has had no time to load.
TEST(OrrinSim, AShowOfANotReadyPlacementFailsAndAThrowingShowThrows) {
  SimWorld w;
  Advertisement::initialize("1234", true);
  std::optional<ShowResult> result;
  ShowOptions options;
  options.resultCallback = [&](ShowResult r) { result = r; };
  Advertisement::show("video", options);
  w.world.frame();
  EXPECT_EQ(result, ShowResult::Failed);
  EXPECT_FALSE(w.sim->fullScreenAdShowing());
  w.sim->setFailure(Network::Orrin, {ShowFailure::Throw, false});
  EXPECT_THROW(Advertisement::show("video", options), SdkError);
}

}  // namespace
