// A simulated Audience Network banner view. It is shown at a screen position by show(), usually
// from its did-load callback, and stays until disposed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "kits/adsim/audience/ad_object.h"
#include "kits/adsim/audience/ad_size.h"

namespace adsim::audience {

class AdView : public AdObject, public std::enable_shared_from_this<AdView> {
  struct Key {};

 public:
  static std::shared_ptr<AdView> create(std::string placementId, AdSize size);
  AdView(Key, std::string placementId, AdSize size);
  ~AdView() override;

  std::function<void()> adViewDidLoad;
  std::function<void(const std::string& error)> adViewDidFailWithError;
  std::function<void()> adViewWillLogImpression;
  std::function<void()> adViewDidClick;

  void loadAd();
  // Puts the loaded banner on screen; false (nothing shown) before it has loaded.
  bool show(AdPosition position);
  void dispose() override;

  AdSize size() const { return size_; }
  bool isShown() const { return handle_ != 0; }
  int bannerHandle() const { return handle_; }

 private:
  void onLoadResult(const std::string& error);

  AdSize size_;
  AdSimSystem* sim_ = nullptr;
  int handle_ = 0;
  bool impressionLogged_ = false;
};

}  // namespace adsim::audience
