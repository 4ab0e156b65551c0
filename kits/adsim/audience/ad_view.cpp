/*
 * Loads an audience banner and places it on screen as an entry in the simulation. Loading alone
 * shows nothing: show() creates the entry, and dispose() or the destructor removes it.
 */
#include "kits/adsim/audience/ad_view.h"

namespace adsim::audience {

std::shared_ptr<AdView> AdView::create(std::string placementId, AdSize size) {
  return std::make_shared<AdView>(Key{}, std::move(placementId), size);
}

AdView::AdView(Key, std::string placementId, AdSize size)
    : AdObject(std::move(placementId)), size_(size), sim_(AdSimSystem::find()) {}

AdView::~AdView() {
  dispose();
}

void AdView::loadAd() {
  if (disposed_) return;
  startLoad(shared_from_this(), &AdView::onLoadResult);
}

void AdView::onLoadResult(const std::string& error) {
  if (error.empty()) {
    if (adViewDidLoad) adViewDidLoad();
  } else if (adViewDidFailWithError) {
    adViewDidFailWithError(error);
  }
}

bool AdView::show(AdPosition position) {
  if (!isValid() || !sim_ || AdSimSystem::find() != sim_) return false;
  BannerState b;
  b.network = Network::AudienceNetwork;
  b.adId = placementId_;
  b.fullWidth = size_ != AdSize::RectangleHeight250;
  // BannerHeight90 gives fullWidth with width 0 and height 90; RectangleHeight250 gives a fixed
  // 300 by 250.
  b.width = b.fullWidth ? 0 : 300;
  b.height = size_ == AdSize::BannerHeight50 ? 50 : size_ == AdSize::BannerHeight90 ? 90 : 250;
  b.anchor = position == AdPosition::Bottom ? Anchor::Bottom
             : position == AdPosition::Top  ? Anchor::Top
                                            : Anchor::TopLeft;
  b.visible = true;
  // A repeated show replaces the old entry, so the view has at most one banner and can move to
  // another position. loaded_ is not spent by showing.
  if (handle_) sim_->removeBanner(handle_);
  handle_ = sim_->addBanner(std::move(b));
  // The impression is posted once per view, even after further shows or reloads.
  if (!impressionLogged_) {
    impressionLogged_ = true;
    post(*sim_, std::weak_ptr<AdView>(shared_from_this()), &AdView::adViewWillLogImpression);
  }
  return true;
}

void AdView::dispose() {
  AdObject::dispose();
  if (handle_ && AdSimSystem::find() == sim_) sim_->removeBanner(handle_);
  handle_ = 0;
}

}  // namespace adsim::audience
