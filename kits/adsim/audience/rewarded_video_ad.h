// A simulated Audience Network rewarded video. Watched to the end, the server validates the
// reward (did succeed); closed early, validation fails (did fail). Then, as for interstitials,
// did close and activity destroyed; a screen taken away without a close reports only activity
// destroyed.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "kits/adsim/audience/ad_object.h"

namespace adsim::audience {

// Data passed to the server-side reward validation.
struct RewardData {
  std::string userId;
  std::string currency;
};

class RewardedVideoAd : public AdObject, public std::enable_shared_from_this<RewardedVideoAd> {
  struct Key {};

 public:
  static std::shared_ptr<RewardedVideoAd> create(std::string placementId,
                                                 std::optional<RewardData> rewardData = {});
  RewardedVideoAd(Key, std::string placementId, std::optional<RewardData> rewardData)
      : AdObject(std::move(placementId)), rewardData_(std::move(rewardData)) {}

  std::function<void()> rewardedVideoAdDidLoad;
  std::function<void(const std::string& error)> rewardedVideoAdDidFailWithError;
  std::function<void()> rewardedVideoAdWillLogImpression;
  std::function<void()> rewardedVideoAdDidClick;
  std::function<void()> rewardedVideoAdDidSucceed;  // server validated the reward
  std::function<void()> rewardedVideoAdDidFail;     // not validated, or no answer
  std::function<void()> rewardedVideoAdDidClose;
  std::function<void()> rewardedVideoAdActivityDestroyed;

  void loadAd();
  // As InterstitialAd::show.
  bool show();
  const std::optional<RewardData>& rewardData() const { return rewardData_; }

 private:
  void onLoadResult(const std::string& error);
  std::optional<RewardData> rewardData_;
};

}  // namespace adsim::audience
