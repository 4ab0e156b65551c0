// The simulated Audience Network: callbacks reach only ads registered with a live scene object
// and not disposed; a full-screen ad reports did close and then activity destroyed, a screen
// taken away reports only activity destroyed; the rewarded video's server validation follows
// whether it was watched to the end; a banner shows where it is told.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kits/adsim/audience/ad_view.h"
#include "kits/adsim/audience/interstitial_ad.h"
#include "kits/adsim/audience/rewarded_video_ad.h"
#include "tests/kits/adsim/sim_world.h"

using namespace adsim;
using adsim_test::SimWorld;

namespace {

// The callbacks hold a reference to the caller's list, so the list must outlive any delivery. Both
// validation results are recorded, which lets a test see which of the two came.
std::shared_ptr<audience::RewardedVideoAd> recordedVideo(std::vector<std::string>& events) {
  auto ad = audience::RewardedVideoAd::create("placement");
  ad->rewardedVideoAdDidLoad = [&] { events.push_back("load"); };
  ad->rewardedVideoAdWillLogImpression = [&] { events.push_back("impression"); };
  ad->rewardedVideoAdDidSucceed = [&] { events.push_back("validated"); };
  ad->rewardedVideoAdDidFail = [&] { events.push_back("not validated"); };
  ad->rewardedVideoAdDidClose = [&] { events.push_back("close"); };
  ad->rewardedVideoAdActivityDestroyed = [&] { events.push_back("destroyed"); };
  return ad;
}

// Each of the first three ads misses one condition: a is not registered, b is disposed, c loses
// its object. Only d meets them all, and separate lists show which ad a stray callback came from.
TEST(AudienceSim, CallbacksReachOnlyRegisteredLiveUndisposedAds) {
  SimWorld w;
  std::vector<std::string> unregistered, disposed, ownerGone, live;
  auto a = recordedVideo(unregistered);
  auto b = recordedVideo(disposed);
  auto c = recordedVideo(ownerGone);
  auto d = recordedVideo(live);
  engine::GameObject* other = nullptr;
  w.world.loadScene("two", [&] {
    // The fixture's pointer is set again so that b and d register with an object of the scene now
    // loaded.
    w.owner = &engine::GameObject::create("owner");
    other = &engine::GameObject::create("other");
  });
  b->registerWithGameObject(*w.owner);
  c->registerWithGameObject(*other);
  d->registerWithGameObject(*w.owner);
  for (auto* ad : {a.get(), b.get(), c.get(), d.get()}) ad->loadAd();
  // The disposal and the destruction come after loadAd(), while the loads are still pending, so
  // the conditions have to hold when the callback is delivered and not just when the load is
  // requested.
  b->dispose();
  engine::destroy(*other);
  w.world.seconds(1.0);
  EXPECT_TRUE(unregistered.empty());
  EXPECT_TRUE(disposed.empty());
  EXPECT_TRUE(ownerGone.empty());
  EXPECT_EQ(live, std::vector<std::string>{"load"});
  EXPECT_TRUE(d->isValid());
}

// The two runs differ in the third entry alone. The validation result precedes the close in both,
// so a game can know about the reward by the time the close arrives.
TEST(AudienceSim, RewardedVideoReportsValidationThenCloseThenActivityDestroyed) {
  for (const bool watched : {true, false}) {
    SCOPED_TRACE(watched ? "watched" : "closed early");
    SimWorld w;
    std::vector<std::string> events;
    auto ad = recordedVideo(events);
    ad->registerWithGameObject(*w.owner);
    ad->loadAd();
    w.world.seconds(1.0);
    ASSERT_TRUE(ad->show());
    EXPECT_FALSE(ad->isValid()) << "a shown ad is used up";
    EXPECT_FALSE(ad->show());
    // Five seconds is the ad's full length; one second leaves it unfinished, so it has to be
    // closed by hand.
    w.world.seconds(watched ? 5.0 : 1.0);
    if (!watched) w.sim->close();
    w.world.frame();
    const std::vector<std::string> expected{
        "load", "impression", watched ? "validated" : "not validated", "close", "destroyed"};
    EXPECT_EQ(events, expected);
  }
}

// destroyActivity() stands for the screen vanishing without a close. A game that waits for the
// close callback alone would wait in vain here.
TEST(AudienceSim, AScreenTakenAwayWithoutACloseReportsOnlyActivityDestroyed) {
  SimWorld w;
  std::vector<std::string> events;
  auto ad = audience::InterstitialAd::create("placement");
  ad->interstitialAdDidClose = [&] { events.push_back("close"); };
  ad->interstitialAdActivityDestroyed = [&] { events.push_back("destroyed"); };
  ad->registerWithGameObject(*w.owner);
  ad->loadAd();
  w.world.seconds(1.0);
  ASSERT_TRUE(ad->show());
  w.sim->destroyActivity();
  w.world.frame();
  EXPECT_EQ(events, std::vector<std::string>{"destroyed"});
  EXPECT_FALSE(w.sim->fullScreenAdShowing());
}

// After the reset the test holds no reference, so the simulation has to keep the shown ad and its
// callbacks alive until the close. Counting, instead of setting a flag, also catches a close
// delivered twice.
TEST(AudienceSim, AShownAdTheGameLetGoOfStillDeliversItsClose) {
  SimWorld w;
  int closes = 0;
  auto ad = audience::InterstitialAd::create("placement");
  ad->interstitialAdDidClose = [&] { ++closes; };
  ad->registerWithGameObject(*w.owner);
  ad->loadAd();
  w.world.seconds(1.0);
  ASSERT_TRUE(ad->show());
  ad.reset();  // the adapter moves on to the next one at once
  w.world.seconds(5.0);
  w.world.frame();
  EXPECT_EQ(closes, 1);
}

// The first show is refused because nothing has loaded, and the second is made from inside the
// load callback, as adapters commonly do.
TEST(AudienceSim, BannerShowsAtTheTopAtItsHeightAndGoesWhenDisposed) {
  SimWorld w;
  auto view = audience::AdView::create("placement", audience::AdSize::BannerHeight90);
  view->registerWithGameObject(*w.owner);
  EXPECT_FALSE(view->show(audience::AdPosition::Top)) << "nothing loaded yet";
  bool loaded = false;
  // The flag becomes true only if the callback ran and its show succeeded. The view is captured by
  // reference, as a copied shared pointer stored in its own callback would keep it alive for good.
  view->adViewDidLoad = [&] { loaded = view->show(audience::AdPosition::Top); };
  view->loadAd();
  w.world.seconds(1.0);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(w.sim->banners().size(), 1u);
  EXPECT_EQ(w.sim->rectOf(w.sim->banners()[0]),
            (ScreenRect{0, engine::Screen::height() - 90, engine::Screen::width(), 90}));
  // The banner must go at once, although the test still holds the view.
  view->dispose();
  EXPECT_TRUE(w.sim->banners().empty());
}

}  // namespace
