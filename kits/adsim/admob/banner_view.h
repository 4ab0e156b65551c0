// A simulated AdMob banner view: made from an ad unit id, a size and a screen position; it shows
// itself once its ad has loaded (no show call needed) and stays until hidden or destroyed.
// Events arrive on the main thread through the engine's queue.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kits/adsim/admob/ad_events.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/admob/ad_size.h"
#include "kits/adsim/signal.h"

namespace adsim {
class AdSimSystem;
}

namespace adsim::admob {

class BannerView : public std::enable_shared_from_this<BannerView> {
  struct Key {};

 public:
  static std::shared_ptr<BannerView> create(std::string adUnitId, AdSize size, AdPosition position);
  BannerView(Key, std::string adUnitId, AdSize size, AdPosition position);
  ~BannerView();
  BannerView(const BannerView&) = delete;
  BannerView& operator=(const BannerView&) = delete;

  Signal<> onAdLoaded;
  Signal<const AdFailedToLoadEventArgs&> onAdFailedToLoad;

  // A new load replaces one still under way (its outcome is dropped).
  void loadAd(const AdRequest& request);
  void hide();
  void show();
  // Removes the view from the screen for good; later events are dropped.
  void destroy();

  const std::string& adUnitId() const { return adUnitId_; }
  const AdSize& size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isLoaded() const { return loaded_; }
  bool isVisible() const { return loaded_ && !hidden_ && !destroyed_; }
  // The view's entry in AdSimSystem::banners(), 0 when there is none.
  int bannerHandle() const { return handle_; }

 private:
  void sync();

  std::string adUnitId_;
  AdSize size_;
  AdPosition position_;
  AdSimSystem* sim_ = nullptr;  // the simulation the view was made in
  int handle_ = 0;
  std::uint64_t serial_ = 0;  // the load whose outcome counts
  bool loaded_ = false;
  bool hidden_ = false;
  bool destroyed_ = false;
};

}  // namespace adsim::admob
