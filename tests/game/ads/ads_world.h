// Fixture of the ad tests: a headless engine with the preference store in a folder of the test,
// the platform layer (addresses recorded, not opened) and the ad simulation (every load fills
// after one second, an ad lasts five, unless a test says otherwise), and a scene holding the ad
// manager's object with its three adapters. A world can be dropped and built again on the same
// folder, as a restart of the game.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/platform_system.h"
#include "engine/store/preference_store.h"
#include "game/ads/admob_ads.h"
#include "game/ads/ads.h"
#include "game/ads/facebook_ads.h"
#include "game/ads/orrin_adv.h"
#include "kits/adsim/ad_sim_system.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_world.h"

namespace ads_test {

inline adsim::Config simConfig() {
  adsim::Config c;
  c.fillRate = 1.0;
  c.latencySeconds = 1.0;
  c.adLengthSeconds = 5.0;
  return c;
}

// The ad manager's object as a scene builder makes it, with test ids; `configure` changes it
// before the scene starts.
inline Velmora::Ads& makeAdsObject(const std::function<void(Velmora::Ads&)>& configure = {}) {
  engine::GameObject& go = engine::GameObject::create("AdsManager");
  Velmora::Ads& ads = go.addComponent<Velmora::Ads>();
  go.addComponent<Admob::AdmobAds>();
  go.addComponent<Facebook::FacebookAds>();
  go.addComponent<OrrinAds::OrrinAdv>();
  ads.show_Video = {Velmora::Show_Video::Empty};
  ads.show_Interstitial = {Velmora::Show_Interstitial::Empty};
  ads.GP_Admob_App_Id = "admob-app";
  ads.GP_Admob_Banner = "admob-banner";
  ads.GP_Admob_Interstitial = "admob-inter";
  ads.GP_Admob_Rewarded = "admob-rewarded";
  ads.GP_FB_Banner = "fb-banner";
  ads.GP_FB_Interstitial = "fb-inter";
  ads.GP_FB_Rewarded = "fb-rewarded";
  ads.GP_Bundle_Id = "com.example.game";
  ads.GP_Orrin_Id = "orrin-game";
  if (configure) configure(ads);
  return ads;
}

class AdsWorld {
 public:
  explicit AdsWorld(const std::filesystem::path& dataDir, adsim::Config config = simConfig()) {
    world_ = std::make_unique<testing_support::TestWorld>();
    engine::Engine& e = world_->engine();
    store_ = &e.addSystem(engine::PreferenceStore::open(dataDir));
    engine::installPlatform(e);
    sim_ = &adsim::installAdSim(e, std::move(config));
  }

  engine::Engine& engine() { return world_->engine(); }
  engine::LogCapture& log() { return world_->log(); }
  adsim::AdSimSystem& sim() { return *sim_; }
  engine::PreferenceStore& store() { return *store_; }
  void frames(int n) { world_->frames(n); }
  void seconds(double s) { world_->seconds(s); }
  // Long enough for every request of the start and every placement to have loaded.
  void settle() { world_->seconds(1.5); }

  // Loads a scene holding the ad manager's object and runs one frame, so its scene has started.
  Velmora::Ads& start(const std::function<void(Velmora::Ads&)>& configure = {},
                      const std::string& scene = "Splash") {
    Velmora::Ads* ads = nullptr;
    world_->loadScene(scene, [&] { ads = &makeAdsObject(configure); });
    world_->frame();
    return *ads;
  }

  int count(std::string_view text) const { return world_->log().count(text); }
  // The lines among `of`, in the order they were logged.
  std::vector<std::string> linesAmong(const std::vector<std::string>& of) const {
    std::vector<std::string> out;
    for (const auto& l : world_->log().lines())
      if (std::find(of.begin(), of.end(), l.text) != of.end()) out.push_back(l.text);
    return out;
  }
  engine::LogLevel levelOf(std::string_view text) const {
    for (const auto& l : world_->log().lines())
      if (l.text == text) return l.level;
    ADD_FAILURE() << "not logged: " << text;
    return engine::LogLevel::Off;
  }

 private:
  std::unique_ptr<testing_support::TestWorld> world_;
  engine::PreferenceStore* store_ = nullptr;
  adsim::AdSimSystem* sim_ = nullptr;
};

// A test with a data folder of its own and one world on it.
class AdsTest : public ::testing::Test {
 protected:
  support::TempDir dir{"ads"};
  std::unique_ptr<AdsWorld> w;

  AdsWorld& world(adsim::Config config = simConfig()) {
    w.reset();
    w = std::make_unique<AdsWorld>(dir.path(), std::move(config));
    return *w;
  }
  void TearDown() override { w.reset(); }
};

}  // namespace ads_test
