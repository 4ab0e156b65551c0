// AdmobAds: the AdMob network adapter on the ad manager's scene object. It keeps one banner, one
// interstitial and the application's rewarded video, records from the SDK's load events whether
// each kind is available, and pays 100 coins for a rewarded video that reports its reward.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "kits/adsim/admob/ad_events.h"

namespace adsim::admob {
class BannerView;
class InterstitialAd;
class RewardBasedVideoAd;
}  // namespace adsim::admob

namespace Admob {

class AdmobAds : public engine::Component {
  VM_COMPONENT(AdmobAds)
 public:
  static void methods(engine::MethodTable<AdmobAds>& t);

  AdmobAds() = default;
  // A copy starts with no ads of its own: SDK objects and subscriptions belong to the original.
  AdmobAds(const AdmobAds& other) : engine::Component(other) {}
  ~AdmobAds() override;

  // Set by the SDK's load events; nothing else reads them.
  bool isAdmobBannerAvailable = false;
  bool isAdmobInterAvailable = false;
  bool isAdmobRewardedAvailable = false;

  // Called by the ad manager.
  void InitializeAds(const std::string& id);
  void AdmobBanner(const std::string& id, const std::string& size);
  void HideBanner();
  void AdmobInterstitial(const std::string& id);
  void ShowAdmobInterstitial();
  void AdmobRewarded(const std::string& id);
  void ShowAdmobRewarded();

  // SDK event handlers; they run on the main thread (the SDK posts them to the frame's queue).
  void HandleOnAdLoaded();
  void HandleOnBannerAdFailedToLoad(const adsim::admob::AdFailedToLoadEventArgs& args);
  void HandleOnInterstitialAdLoaded();
  void HandleOnInterstitialAdFailedToLoad(const adsim::admob::AdFailedToLoadEventArgs& args);
  void HandleOnAdClosed();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const adsim::admob::AdFailedToLoadEventArgs& args);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoRewarded(const adsim::admob::Reward& reward);
  void HandleRewardBasedVideoLeftApplication();

 private:
  void RequestAdmobBanner(const std::string& id, const std::string& size);
  void RequestAdmobInterstitial();
  void RequestAdmobRewardBasedVideo();

  std::shared_ptr<adsim::admob::BannerView> bannerView;
  std::shared_ptr<adsim::admob::InterstitialAd> interstitial;
  std::shared_ptr<adsim::admob::RewardBasedVideoAd> rewardBasedVideo;  // the SDK's, shared
  std::string interId;
  std::string rewardedId;
  // The banner view whose events are subscribed (each view is subscribed once).
  std::weak_ptr<adsim::admob::BannerView> subscribedBanner;
};

}  // namespace Admob
