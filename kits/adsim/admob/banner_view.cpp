/*
 * Keeps one banner entry in the ad simulation in step with the view's own flags. The constructor
 * registers the entry hidden, a successful load or a hide or show call pushes the new visibility
 * through sync(), and destroy() takes the entry out. The simulation is held by raw pointer, so
 * each later use first checks that it is still the installed one.
 */
#include "kits/adsim/admob/banner_view.h"

#include "engine/core/log.h"
#include "kits/adsim/ad_sim_system.h"

namespace adsim::admob {

namespace {
Anchor anchorOf(AdPosition p) {
  switch (p) {
    case AdPosition::Top:
      return Anchor::Top;
    case AdPosition::Bottom:
      return Anchor::Bottom;
    case AdPosition::TopLeft:
      return Anchor::TopLeft;
    case AdPosition::TopRight:
      return Anchor::TopRight;
    case AdPosition::BottomLeft:
      return Anchor::BottomLeft;
    case AdPosition::BottomRight:
      return Anchor::BottomRight;
    case AdPosition::Center:
      return Anchor::Center;
  }
  return Anchor::Top;
}
}  // namespace

std::shared_ptr<BannerView> BannerView::create(std::string adUnitId, AdSize size,
                                               AdPosition position) {
  return std::make_shared<BannerView>(Key{}, std::move(adUnitId), size, position);
}

BannerView::BannerView(Key, std::string adUnitId, AdSize size, AdPosition position)
    : adUnitId_(std::move(adUnitId)), size_(size), position_(position), sim_(AdSimSystem::find()) {
  if (!sim_) return;
  BannerState b;
  b.network = Network::AdMob;
  b.adId = adUnitId_;
  b.width = size_.width;
  b.height = size_.height;
  b.fullWidth = size_.fullWidth;
  b.anchor = anchorOf(position_);
  handle_ = sim_->addBanner(std::move(b));
}

BannerView::~BannerView() {
  destroy();
}

void BannerView::sync() {
  if (!handle_ || AdSimSystem::find() != sim_) return;
  for (const BannerState& b : sim_->banners()) {
    if (b.handle != handle_) continue;
    // The list is read-only here, so the change goes through a copy handed back under the same
    // handle.
    BannerState copy = b;
    copy.visible = isVisible();
    sim_->updateBanner(copy);
    return;
  }
}

void BannerView::loadAd(const AdRequest&) {
  if (destroyed_) return;
  if (!sim_ || AdSimSystem::find() != sim_) {
    engine::Log::warning("ADSIM: [admob] no ad simulation installed; banner load ignored");
    return;
  }
  // The number is stored only after requestFill returns. With serial_ at 3 this load is 4; if the
  // call throws, serial_ stays 3 and load 3 can still report.
  const std::uint64_t serial = serial_ + 1;
  sim_->requestFill(Network::AdMob, adUnitId_,
                    [weak = weak_from_this(), serial](const std::string& error) {
                      auto self = weak.lock();
                      if (!self || self->destroyed_ || self->serial_ != serial) return;
                      if (error.empty()) {
                        self->loaded_ = true;
                        // The banner is put on screen before the event, so handlers already find
                        // it visible. A failed reload leaves loaded_ alone and an earlier banner
                        // stays up.
                        self->sync();
                        self->onAdLoaded.emit();
                      } else {
                        self->onAdFailedToLoad.emit(AdFailedToLoadEventArgs{error});
                      }
                    });
  // Only a request the network took replaces the previous one.
  serial_ = serial;
}

void BannerView::hide() {
  hidden_ = true;
  sync();
}

void BannerView::show() {
  hidden_ = false;
  sync();
}

void BannerView::destroy() {
  if (destroyed_) return;
  destroyed_ = true;
  if (handle_ && AdSimSystem::find() == sim_) sim_->removeBanner(handle_);
  handle_ = 0;
}

}  // namespace adsim::admob
