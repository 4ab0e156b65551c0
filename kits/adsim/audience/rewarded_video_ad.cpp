/*
 * Runs an audience rewarded video and reports how it ended. Loading goes through the base class as
 * for the other audience ads; show() fills a full-screen record whose callbacks post success,
 * failure, close and teardown to the game. Those posts hold weak references and are checked again
 * on delivery, so disposing the ad silences events still queued.
 */
#include "kits/adsim/audience/rewarded_video_ad.h"

#include "kits/adsim/sdk_error.h"

namespace adsim::audience {

std::shared_ptr<RewardedVideoAd> RewardedVideoAd::create(std::string placementId,
                                                         std::optional<RewardData> rewardData) {
  return std::make_shared<RewardedVideoAd>(Key{}, std::move(placementId), std::move(rewardData));
}

void RewardedVideoAd::loadAd() {
  if (disposed_) return;
  startLoad(shared_from_this(), &RewardedVideoAd::onLoadResult);
}

void RewardedVideoAd::onLoadResult(const std::string& error) {
  if (error.empty()) {
    if (rewardedVideoAdDidLoad) rewardedVideoAdDidLoad();
  } else if (rewardedVideoAdDidFailWithError) {
    rewardedVideoAdDidFailWithError(error);
  }
}

bool RewardedVideoAd::show() {
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) return false;
  const ShowFailure failure = sim->failure(Network::AudienceNetwork).show;
  if (failure == ShowFailure::Throw) throw SdkError("audience: rewarded show failed (injected)");
  // Both cases return false with loaded_ unchanged, so a loaded ad survives a reported failure.
  if (!isValid() || failure == ShowFailure::Report) return false;
  const std::weak_ptr<RewardedVideoAd> weak = shared_from_this();
  AdSimSystem::FullScreenAd ad;
  ad.state.network = Network::AudienceNetwork;
  ad.state.format = AdFormat::RewardedVideo;
  ad.state.adId = placementId_;
  ad.keepAlive = shared_from_this();
  ad.onClicked = [sim, weak] { post(*sim, weak, &RewardedVideoAd::rewardedVideoAdDidClick); };
  ad.onCompleted = [sim, weak] { post(*sim, weak, &RewardedVideoAd::rewardedVideoAdDidSucceed); };
  // Closed early, the game gets did fail, did close, activity destroyed. Closed after completion,
  // it gets only the last two here, since did succeed was posted by onCompleted.
  ad.onClosed = [sim, weak](bool completed) {
    if (!completed) post(*sim, weak, &RewardedVideoAd::rewardedVideoAdDidFail);
    post(*sim, weak, &RewardedVideoAd::rewardedVideoAdDidClose);
    post(*sim, weak, &RewardedVideoAd::rewardedVideoAdActivityDestroyed);
  };
  ad.onActivityDestroyed = [sim, weak] {
    post(*sim, weak, &RewardedVideoAd::rewardedVideoAdActivityDestroyed);
  };
  if (!sim->beginFullScreen(std::move(ad))) return false;
  // One load allows one show; isValid() is false from here until another load succeeds.
  loaded_ = false;
  post(*sim, weak, &RewardedVideoAd::rewardedVideoAdWillLogImpression);
  return true;
}

}  // namespace adsim::audience
