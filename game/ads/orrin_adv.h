// OrrinAdv: the video-network adapter on the ad manager's scene object. It initialises the SDK,
// shows videos from three fixed placements, and refreshes two readiness flags every frame. A
// rewarded video's outcome only goes to the log: this network pays no coins.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "kits/adsim/orrin/show_options.h"

namespace OrrinAds {

class OrrinAdv : public engine::Component {
  VM_COMPONENT(OrrinAdv)
 public:
  static void methods(engine::MethodTable<OrrinAdv>& t);

  // Refreshed every frame; they mirror the SDK one frame late at most.
  bool isOrrinInterstitialAvailable = false;
  bool isOrrinRewardedAvailable = false;

  void InitializeOrrinAds(const std::string& id);
  void ShowOrrinInterstitial();
  void ShowOrrinInterstitial_Failover();
  void ShowOrrinRewarded();

  void update() override;

 private:
  void HandleShowResult(adsim::orrin::ShowResult result);

  std::string placementId = "rewardedVideo";
  bool testMode = true;  // the network serves test ads
};

}  // namespace OrrinAds
