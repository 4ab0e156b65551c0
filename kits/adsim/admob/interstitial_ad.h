// A simulated AdMob interstitial: made from an ad unit id, loaded with a request, shown once.
// Show on an interstitial that has not loaded (or has already been shown) shows nothing.
// Events arrive on the main thread through the engine's queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kits/adsim/admob/ad_events.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/signal.h"

namespace adsim::admob {

class InterstitialAd : public std::enable_shared_from_this<InterstitialAd> {
  struct Key {};

 public:
  static std::shared_ptr<InterstitialAd> create(std::string adUnitId);
  InterstitialAd(Key, std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}
  InterstitialAd(const InterstitialAd&) = delete;
  InterstitialAd& operator=(const InterstitialAd&) = delete;

  Signal<> onAdLoaded;
  Signal<const AdFailedToLoadEventArgs&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdClosed;
  Signal<> onAdLeavingApplication;

  void loadAd(const AdRequest& request);
  bool isLoaded() const { return loaded_ && !destroyed_; }
  // Throws SdkError when a throwing show is injected; a reported failure shows nothing.
  void show();
  // Frees the ad; later events are dropped.
  void destroy() { destroyed_ = true; }

  const std::string& adUnitId() const { return adUnitId_; }

 private:
  std::string adUnitId_;
  std::uint64_t serial_ = 0;
  bool loaded_ = false;
  bool destroyed_ = false;
};

}  // namespace adsim::admob
