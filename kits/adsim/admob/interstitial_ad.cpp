/*
 * Loads an interstitial and hands it to the simulation as a full-screen ad. loadAd() arms loaded_
 * through a numbered request, show() spends it, and everything the player does afterwards comes
 * back as events posted to the simulation's queue.
 */
#include "kits/adsim/admob/interstitial_ad.h"

#include "engine/core/log.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/sdk_error.h"

namespace adsim::admob {

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string adUnitId) {
  return std::make_shared<InterstitialAd>(Key{}, std::move(adUnitId));
}

void InterstitialAd::loadAd(const AdRequest&) {
  if (destroyed_) return;
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) {
    engine::Log::warning("ADSIM: [admob] no ad simulation installed; interstitial load ignored");
    return;
  }
  const std::uint64_t serial = serial_ + 1;
  sim->requestFill(Network::AdMob, adUnitId_,
                   [weak = weak_from_this(), serial](const std::string& error) {
                     auto self = weak.lock();
                     if (!self || self->destroyed_ || self->serial_ != serial) return;
                     if (error.empty()) {
                       self->loaded_ = true;
                       self->onAdLoaded.emit();
                     } else {
                       self->onAdFailedToLoad.emit(AdFailedToLoadEventArgs{error});
                     }
                   });
  // Only a request the network took replaces the previous one.
  serial_ = serial;
  // Unlike a banner, an ad already loaded is given up once a new request is accepted, so show()
  // does nothing until the new one arrives.
  loaded_ = false;
}

void InterstitialAd::show() {
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) return;
  const ShowFailure failure = sim->failure(Network::AdMob).show;
  // The injected throw comes before the loaded check, so it also hits an ad that was never loaded,
  // and loaded_ keeps its value.
  if (failure == ShowFailure::Throw) throw SdkError("admob: interstitial show failed (injected)");
  if (!isLoaded() || failure == ShowFailure::Report) {
    engine::Log::debug("ADSIM: [admob] interstitial " + adUnitId_ + " not ready; nothing shown");
    return;
  }
  std::weak_ptr<InterstitialAd> weak = weak_from_this();
  // Posts an event of this ad unless it has been destroyed by the time the queue runs it.
  auto later = [sim, weak](Signal<> InterstitialAd::*event) {
    sim->post([weak, event] {
      auto self = weak.lock();
      if (self && !self->destroyed_) ((*self).*event).emit();
    });
  };
  AdSimSystem::FullScreenAd ad;
  ad.state.network = Network::AdMob;
  ad.state.format = AdFormat::Interstitial;
  ad.state.adId = adUnitId_;
  // The callbacks hold only weak references, so this strong one keeps the ad alive while the
  // simulation holds the record.
  ad.keepAlive = shared_from_this();
  ad.onClosed = [later](bool) { later(&InterstitialAd::onAdClosed); };
  ad.onClicked = [later] { later(&InterstitialAd::onAdLeavingApplication); };
  // A refused show returns before loaded_ is cleared, so the same ad can be tried again later.
  if (!sim->beginFullScreen(std::move(ad))) return;
  loaded_ = false;  // an interstitial is shown once
  later(&InterstitialAd::onAdOpening);
}

}  // namespace adsim::admob
