/*
 * Drives the shared rewarded video: loadAd() readies a video for the given ad unit, and show()
 * hands the simulation a record whose callbacks post the object's events. Completion and closing
 * are separate callbacks, so the reward does not depend on how the ad is closed. There is no
 * destroyed state; a posted event is dropped only when the object itself is gone.
 */
#include "kits/adsim/admob/reward_based_video_ad.h"

#include "engine/core/log.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/sdk_error.h"

namespace adsim::admob {

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::instance() {
  if (AdSimSystem* sim = AdSimSystem::find()) return sim->admobRewardedVideo();
  // Without a simulation nothing is cached, so two calls return two different objects and handlers
  // set on one are not seen by the other.
  return makeShared();
}

std::shared_ptr<RewardBasedVideoAd> RewardBasedVideoAd::makeShared() {
  return std::make_shared<RewardBasedVideoAd>(Key{});
}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& adUnitId) {
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) {
    engine::Log::warning("ADSIM: [admob] no ad simulation installed; rewarded load ignored");
    return;
  }
  adUnitId_ = adUnitId;
  const std::uint64_t serial = serial_ + 1;
  sim->requestFill(Network::AdMob, adUnitId,
                   [weak = weak_from_this(), serial](const std::string& error) {
                     auto self = weak.lock();
                     // A newer accepted load has moved serial_ on, so the older outcome ends here
                     // without an event.
                     if (!self || self->serial_ != serial) return;
                     if (error.empty()) {
                       self->loaded_ = true;
                       self->onAdLoaded.emit();
                     } else {
                       self->onAdFailedToLoad.emit(AdFailedToLoadEventArgs{error});
                     }
                   });
  // Only a request the network took replaces the previous one.
  serial_ = serial;
  loaded_ = false;
}

void RewardBasedVideoAd::show() {
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) return;
  const ShowFailure failure = sim->failure(Network::AdMob).show;
  if (failure == ShowFailure::Throw) throw SdkError("admob: rewarded show failed (injected)");
  if (!loaded_ || failure == ShowFailure::Report) {
    engine::Log::debug("ADSIM: [admob] rewarded video not ready; nothing shown");
    return;
  }
  std::weak_ptr<RewardBasedVideoAd> weak = weak_from_this();
  auto later = [sim, weak](Signal<> RewardBasedVideoAd::*event) {
    sim->post([weak, event] {
      if (auto self = weak.lock()) ((*self).*event).emit();
    });
  };
  // Amount and type are copied when the show starts, so a later configuration change does not
  // alter the reward for this video.
  const Reward reward{sim->config().admobRewardAmount, sim->config().admobRewardType};
  AdSimSystem::FullScreenAd ad;
  ad.state.network = Network::AdMob;
  ad.state.format = AdFormat::RewardedVideo;
  ad.state.adId = adUnitId_;
  ad.keepAlive = shared_from_this();
  ad.onCompleted = [sim, weak, reward] {
    sim->post([weak, reward] {
      if (auto self = weak.lock()) self->onAdRewarded.emit(reward);
    });
  };
  ad.onClosed = [later](bool) { later(&RewardBasedVideoAd::onAdClosed); };
  ad.onClicked = [later] { later(&RewardBasedVideoAd::onAdLeavingApplication); };
  if (!sim->beginFullScreen(std::move(ad))) return;
  // Cleared only once the video is up. A load made while it plays can set it again for the next
  // show.
  loaded_ = false;
  later(&RewardBasedVideoAd::onAdOpening);
  later(&RewardBasedVideoAd::onAdStarted);
}

}  // namespace adsim::admob
