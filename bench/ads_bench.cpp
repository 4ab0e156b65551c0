// Ad layer costs: one frame with the ad manager's object idle (the video-network adapter asks
// the network about three placements every frame) against the same engine without it, and one
// step of the video rotation on entries that only log.
#include <benchmark/benchmark.h>

#include "content/ads_object.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/platform_system.h"
#include "engine/store/preference_store.h"
#include "game/ads/ads.h"
#include "kits/adsim/ad_sim_system.h"

using namespace engine;

namespace {

struct AdsEngine {
  explicit AdsEngine(bool withAds) {
    Log::setEchoLevel(LogLevel::Warning);
    e.addSystem(PreferenceStore::inMemory());
    installPlatform(e);
    adsim::Config c;
    c.fillRate = 1.0;
    adsim::installAdSim(e, c);
    e.registerScene("s", [withAds] {
      if (withAds) content::createAdsObject();
    });
    e.loadNow("s");
    e.runFor(2.0);  // every load done, every placement cached
  }
  Engine e;
};

void BM_FrameIdle(benchmark::State& state) {
  AdsEngine w(state.range(0) != 0);
  for (auto _ : state) w.e.frame();
  state.SetLabel(state.range(0) ? "with the ads object" : "without");
}
BENCHMARK(BM_FrameIdle)->Arg(0)->Arg(1);

void BM_ShowVideoEmptyEntry(benchmark::State& state) {
  AdsEngine w(true);
  Velmora::Ads* ads = Velmora::Ads::Instance.get();
  ads->show_Video = {Velmora::Show_Video::Empty, static_cast<Velmora::Show_Video>(99)};
  LogCapture quiet;  // the "empty video sequences" line goes to the capture, not the terminal
  for (auto _ : state) {
    ads->ShowVideo();
    quiet.clear();
  }
}
BENCHMARK(BM_ShowVideoEmptyEntry);

}  // namespace

BENCHMARK_MAIN();
