// The game's ad manager object in a real Runtime built with the game's system list (which
// installs the ad simulation with the settings given): one pass over each configured sequence shows
// an ad from every network.
#include "content/ads_object.h"

#include <gtest/gtest.h>

#include "app/systems.h"
#include "engine/runtime/runtime.h"
#include "game/ads/ads.h"
#include "kits/adsim/ad_sim_system.h"

namespace {

TEST(AdsObject, OnePassOverEachSequenceShowsAdsFromEveryNetwork) {
  app::SystemSettings systems;
  systems.ads.fillRate = 1.0;
  const adsim::Config& always = systems.ads;
  {
    engine::RuntimeOptions options = app::gameRuntimeOptions(systems);
    options.memoryStore = true;
    engine::Runtime runtime(options);
    engine::Engine& e = runtime.engine();
    adsim::AdSimSystem* sim = e.system<adsim::AdSimSystem>();
    ASSERT_NE(sim, nullptr) << "the game's systems include the ad simulation";
    EXPECT_EQ(sim->config().fillRate, 1.0) << "built with its own settings";
    e.registerScene("Splash", [] { content::createAdsObject(); });
    e.loadNow("Splash");
    e.runFor(2.0);
    Velmora::Ads* ads = Velmora::Ads::Instance.get();
    ASSERT_NE(ads, nullptr);

    const auto passOver = [&](std::size_t entries, void (Velmora::Ads::*request)()) {
      for (std::size_t i = 0; i < entries; ++i) {
        (ads->*request)();
        e.runFor(always.adLengthSeconds + always.latencySeconds + 0.5);  // closed and reloaded
      }
    };
    passOver(ads->show_Video.size(), &Velmora::Ads::ShowVideo);
    EXPECT_GE(sim->showsStarted(adsim::Network::AdMob), 1);
    EXPECT_GE(sim->showsStarted(adsim::Network::AudienceNetwork), 1);
    EXPECT_GE(sim->showsStarted(adsim::Network::Orrin), 3) << "Orrin, Orrin1, OrrinRewarded";
    const int admob = sim->showsStarted(adsim::Network::AdMob);
    const int audience = sim->showsStarted(adsim::Network::AudienceNetwork);
    e.runFor(10.0);  // the AdMob interstitial is requested again 10 s after a close
    passOver(ads->show_Interstitial.size(), &Velmora::Ads::ShowInterstitial);
    EXPECT_EQ(sim->showsStarted(adsim::Network::AdMob), admob + 1);
    EXPECT_EQ(sim->showsStarted(adsim::Network::AudienceNetwork), audience + 1);
  }
}

}  // namespace
