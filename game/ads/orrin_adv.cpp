/*
 * Wraps the static Advertisement calls of the video SDK. Each show method asks isReady at the
 * moment of the call, not the public flags, and does nothing when no placement it tries is ready.
 * update polls the same placements into those flags, and only the rewarded path gets a result
 * back, through HandleShowResult.
 */
#include "game/ads/orrin_adv.h"

#include <string_view>

#include "engine/core/log.h"
#include "kits/adsim/orrin/advertisement.h"

namespace OrrinAds {

using adsim::orrin::Advertisement;
using adsim::orrin::ShowOptions;
using adsim::orrin::ShowResult;

namespace {
// Placements as configured on the network's side for this game.
constexpr std::string_view kVideo = "video";
constexpr std::string_view kVideoFailover = "video1";
}  // namespace

void OrrinAdv::methods(engine::MethodTable<OrrinAdv>& t) {
  t.add("ShowOrrinInterstitial", &OrrinAdv::ShowOrrinInterstitial);
  t.add("ShowOrrinInterstitial_Failover", &OrrinAdv::ShowOrrinInterstitial_Failover);
  t.add("ShowOrrinRewarded", &OrrinAdv::ShowOrrinRewarded);
}

void OrrinAdv::InitializeOrrinAds(const std::string& id) {
  Advertisement::initialize(id, testMode);
}

void OrrinAdv::ShowOrrinRewarded() {
  ShowOptions options;
  // The result arrives after this method has returned, so the callback holds a Ref instead of a
  // bare this; if the component is gone by then, the result is dropped.
  options.resultCallback = [ref = engine::Ref<OrrinAdv>(this)](ShowResult result) {
    if (OrrinAdv* a = ref.get()) a->HandleShowResult(result);
  };
  if (Advertisement::isReady(placementId)) Advertisement::show(placementId, options);
}

void OrrinAdv::ShowOrrinInterstitial() {
  const ShowOptions options;  // no result callback: interstitial-type shows report nothing
  // At most one video shows per call: with both placements ready "video" wins, and "video1" is
  // tried only when "video" is not ready.
  if (Advertisement::isReady(kVideo)) {
    Advertisement::show(kVideo, options);
  } else if (Advertisement::isReady(kVideoFailover)) {
    Advertisement::show(kVideoFailover, options);
  }
}

void OrrinAdv::ShowOrrinInterstitial_Failover() {
  const ShowOptions options;
  if (Advertisement::isReady(kVideoFailover)) Advertisement::show(kVideoFailover, options);
}

void OrrinAdv::update() {
  // True when either placement is ready, so with only "video" ready ShowOrrinInterstitial has
  // something to show but ShowOrrinInterstitial_Failover does not.
  isOrrinInterstitialAvailable =
      Advertisement::isReady(kVideo) || Advertisement::isReady(kVideoFailover);
  isOrrinRewardedAvailable = Advertisement::isReady(placementId);
}

void OrrinAdv::HandleShowResult(ShowResult result) {
  switch (result) {
    case ShowResult::Failed:
      engine::Log::error("Video failed to show");
      break;
    case ShowResult::Skipped:
      engine::Log::warning("Video was skipped - Do NOT reward the player");
      break;
    case ShowResult::Finished:
      engine::Log::info("Reward the player");
      break;
    default:
      break;  // any other value logs nothing
  }
}

}  // namespace OrrinAds
