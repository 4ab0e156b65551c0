// The simulated AdMob rewarded video: one object per application, obtained with instance().
// It is loaded with a request and an ad unit id; a load may start while a video is still up
// (the next one is prepared). A video reports its reward only when watched to the end.
// Events arrive on the main thread through the engine's queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kits/adsim/admob/ad_events.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/signal.h"

namespace adsim::admob {

class RewardBasedVideoAd : public std::enable_shared_from_this<RewardBasedVideoAd> {
  struct Key {};

 public:
  // The running simulation's object (without a simulation, a detached one that loads nothing).
  static std::shared_ptr<RewardBasedVideoAd> instance();
  // For AdSimSystem, which owns the application's one object.
  static std::shared_ptr<RewardBasedVideoAd> makeShared();
  explicit RewardBasedVideoAd(Key) {}
  RewardBasedVideoAd(const RewardBasedVideoAd&) = delete;
  RewardBasedVideoAd& operator=(const RewardBasedVideoAd&) = delete;

  Signal<> onAdLoaded;
  Signal<const AdFailedToLoadEventArgs&> onAdFailedToLoad;
  Signal<> onAdOpening;
  Signal<> onAdStarted;
  Signal<> onAdClosed;
  Signal<const Reward&> onAdRewarded;
  Signal<> onAdLeavingApplication;

  void loadAd(const AdRequest& request, const std::string& adUnitId);
  bool isLoaded() const { return loaded_; }
  // Throws SdkError when a throwing show is injected; a reported failure shows nothing.
  void show();

  const std::string& adUnitId() const { return adUnitId_; }

 private:
  std::string adUnitId_;
  std::uint64_t serial_ = 0;
  bool loaded_ = false;
};

}  // namespace adsim::admob
