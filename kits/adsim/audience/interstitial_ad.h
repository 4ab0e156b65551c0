// A simulated Audience Network interstitial: loaded, shown once full screen. When it closes the
// SDK reports did close and then activity destroyed; a screen taken away without a close
// reports only activity destroyed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kits/adsim/audience/ad_object.h"

namespace adsim::audience {

class InterstitialAd : public AdObject, public std::enable_shared_from_this<InterstitialAd> {
  struct Key {};

 public:
  static std::shared_ptr<InterstitialAd> create(std::string placementId);
  InterstitialAd(Key, std::string placementId) : AdObject(std::move(placementId)) {}

  std::function<void()> interstitialAdDidLoad;
  std::function<void(const std::string& error)> interstitialAdDidFailWithError;
  std::function<void()> interstitialAdWillLogImpression;
  std::function<void()> interstitialAdDidClick;
  std::function<void()> interstitialAdDidClose;
  std::function<void()> interstitialAdActivityDestroyed;

  void loadAd();
  // False, showing nothing, when it is not valid, another ad is up or a reported failure is
  // injected. Throws SdkError when a throwing show is injected.
  bool show();

 private:
  void onLoadResult(const std::string& error);
};

}  // namespace adsim::audience
