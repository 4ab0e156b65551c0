// FacebookAds: the Audience Network adapter on the ad manager's scene object. It keeps one
// banner view, one interstitial and one rewarded video, records from the SDK's callbacks whether
// each kind is available, disposes ads that have closed, and pays 100 coins when a rewarded
// video closes.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "kits/adsim/audience/ad_size.h"

namespace adsim::audience {
class AdView;
class InterstitialAd;
class RewardedVideoAd;
}  // namespace adsim::audience

namespace Facebook {

class FacebookAds : public engine::Component {
  VM_COMPONENT(FacebookAds)
 public:
  static void methods(engine::MethodTable<FacebookAds>& t);

  FacebookAds() = default;
  // A copy starts with no ads of its own: SDK objects belong to the original.
  FacebookAds(const FacebookAds& other) : engine::Component(other) {}
  ~FacebookAds() override;

  // Set by the SDK's callbacks; nothing else reads them.
  bool isFbBannerAvailable = false;
  bool isFbInterAvailable = false;
  bool isFbRewardedAvailable = false;

  // Called by the ad manager.
  void LoadFBBanner(const std::string& id, const std::string& size);
  void HideBanner();
  void LoadFBInterstitial(const std::string& id);
  void ShowFBInterstitial();
  void LoadFBRewardedVideo(const std::string& id);
  void ShowFBRewarded();

  // Set by the first close of an interstitial or a rewarded video; never cleared.
  bool closedOnce() const { return didClose; }

 private:
  void RequestFBInterstitial();
  void RequestFBRewardedVideo();

  std::shared_ptr<adsim::audience::AdView> adView;
  adsim::audience::AdPosition currentAdViewPosition = adsim::audience::AdPosition::Top;
  std::shared_ptr<adsim::audience::InterstitialAd> interstitialAd;
  std::shared_ptr<adsim::audience::RewardedVideoAd> rewardedVideoAd;
  bool didClose = false;
  std::string interId;
  std::string rewardedId;
  bool interstitialRequested = false;  // the first interstitial is requested with its id
};

}  // namespace Facebook
