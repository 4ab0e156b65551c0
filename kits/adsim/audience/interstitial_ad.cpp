/*
 * Runs an audience interstitial from load to close. The base class numbers the load and filters
 * late results; show() then turns the simulation's callbacks into posts to the game's single-slot
 * callbacks, which are looked up when the queue runs.
 */
#include "kits/adsim/audience/interstitial_ad.h"

#include "kits/adsim/sdk_error.h"

namespace adsim::audience {

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string placementId) {
  return std::make_shared<InterstitialAd>(Key{}, std::move(placementId));
}

void InterstitialAd::loadAd() {
  if (disposed_) return;
  startLoad(shared_from_this(), &InterstitialAd::onLoadResult);
}

void InterstitialAd::onLoadResult(const std::string& error) {
  if (error.empty()) {
    // startLoad() has already set loaded_, so this callback may call show() directly.
    if (interstitialAdDidLoad) interstitialAdDidLoad();
  } else if (interstitialAdDidFailWithError) {
    interstitialAdDidFailWithError(error);
  }
}

bool InterstitialAd::show() {
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) return false;
  const ShowFailure failure = sim->failure(Network::AudienceNetwork).show;
  if (failure == ShowFailure::Throw)
    throw SdkError("audience: interstitial show failed (injected)");
  if (!isValid() || failure == ShowFailure::Report) return false;
  const std::weak_ptr<InterstitialAd> weak = shared_from_this();
  AdSimSystem::FullScreenAd ad;
  ad.state.network = Network::AudienceNetwork;
  ad.state.format = AdFormat::Interstitial;
  ad.state.adId = placementId_;
  ad.keepAlive = shared_from_this();
  ad.onClicked = [sim, weak] { post(*sim, weak, &InterstitialAd::interstitialAdDidClick); };
  // A close posts both events itself, in this order; the separate handler below posts only the
  // second, for a screen that goes away without a close.
  ad.onClosed = [sim, weak](bool) {
    post(*sim, weak, &InterstitialAd::interstitialAdDidClose);
    post(*sim, weak, &InterstitialAd::interstitialAdActivityDestroyed);
  };
  ad.onActivityDestroyed = [sim, weak] {
    post(*sim, weak, &InterstitialAd::interstitialAdActivityDestroyed);
  };
  if (!sim->beginFullScreen(std::move(ad))) return false;
  // Spent only after the simulation accepts the ad, so a false return above leaves it valid for
  // another try.
  loaded_ = false;
  post(*sim, weak, &InterstitialAd::interstitialAdWillLogImpression);
  return true;
}

}  // namespace adsim::audience
