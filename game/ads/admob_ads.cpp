// AdmobAds: requests, shows and event handlers. Handlers are subscribed through a handle to this
// component, so an event that arrives after the component is gone is dropped.
#include "game/ads/admob_ads.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

#include "engine/core/log.h"
#include "engine/core/number_text.h"
#include "game/progress/preferences.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/admob/ad_size.h"
#include "kits/adsim/admob/banner_view.h"
#include "kits/adsim/admob/interstitial_ad.h"
#include "kits/adsim/admob/mobile_ads.h"
#include "kits/adsim/admob/reward_based_video_ad.h"

namespace Admob {

using adsim::admob::AdFailedToLoadEventArgs;
using adsim::admob::AdPosition;
using adsim::admob::AdRequest;
using adsim::admob::AdSize;
using engine::Log;

namespace {

constexpr int kRewardCoins = 100;  // paid whatever amount the network reports

struct BannerKind {
  std::string_view sizeText;
  AdSize size;
  AdPosition position;
};
constexpr std::array<BannerKind, 3> kBannerKinds{{
    {"Smart", AdSize::smartBanner(), AdPosition::Top},
    {"Medium", AdSize::mediumRectangle(), AdPosition::BottomRight},
    {"Normal", AdSize::banner(), AdPosition::Top},
}};

AdRequest defaultRequest() {
  return AdRequest::Builder().build();
}

// A double in its plain text form, the shortest that reads back exactly: 10 for ten, 2.5, 1000000;
// only very large or very small amounts take an exponent (1e+20).
std::string plainNumber(double v) {
  const double a = std::fabs(v);
  const bool plain = std::isfinite(v) && (a == 0.0 || (a >= 1e-5 && a < 1e15));
  return plain ? engine::shortestFixedText(v) : engine::shortestText(v);
}

// A subscriber that calls `handler` on the adapter while it still exists.
template <auto Handler>
auto to(AdmobAds& self) {
  return [ref = engine::Ref<AdmobAds>(&self)](const auto&... args) {
    if (AdmobAds* a = ref.get()) (a->*Handler)(args...);
  };
}

}  // namespace

void AdmobAds::methods(engine::MethodTable<AdmobAds>& t) {
  // By name for the timed re-request after an interstitial closes.
  t.add("RequestAdmobInterstitial", &AdmobAds::RequestAdmobInterstitial);
  t.add("ShowAdmobInterstitial", &AdmobAds::ShowAdmobInterstitial);
  t.add("ShowAdmobRewarded", &AdmobAds::ShowAdmobRewarded);
  t.add("HideBanner", &AdmobAds::HideBanner);
}

AdmobAds::~AdmobAds() = default;

void AdmobAds::InitializeAds(const std::string& id) {
  adsim::admob::MobileAds::initialize(id);
}

void AdmobAds::AdmobBanner(const std::string& id, const std::string& size) {
  RequestAdmobBanner(id, size);
}

void AdmobAds::RequestAdmobBanner(const std::string& id, const std::string& size) {
  Log::info("Loading Admob Banner");
  for (const BannerKind& k : kBannerKinds) {
    if (k.sizeText != size) continue;
    // The replaced view is taken off the screen: nothing could hide it any more.
    if (bannerView) bannerView->destroy();
    bannerView = adsim::admob::BannerView::create(id, k.size, k.position);
    break;
  }
  if (!bannerView) return;
  if (subscribedBanner.lock() != bannerView) {
    bannerView->onAdLoaded.connect(to<&AdmobAds::HandleOnAdLoaded>(*this));
    bannerView->onAdFailedToLoad.connect(to<&AdmobAds::HandleOnBannerAdFailedToLoad>(*this));
    subscribedBanner = bannerView;
  }
  bannerView->loadAd(defaultRequest());
}

void AdmobAds::HideBanner() {
  if (bannerView) bannerView->hide();
}

void AdmobAds::AdmobInterstitial(const std::string& id) {
  interId = id;
  RequestAdmobInterstitial();
}

void AdmobAds::RequestAdmobInterstitial() {
  Log::info("Loading Admob Interstitial");
  interstitial = adsim::admob::InterstitialAd::create(interId);
  interstitial->onAdLoaded.connect(to<&AdmobAds::HandleOnInterstitialAdLoaded>(*this));
  interstitial->onAdFailedToLoad.connect(to<&AdmobAds::HandleOnInterstitialAdFailedToLoad>(*this));
  interstitial->onAdClosed.connect(to<&AdmobAds::HandleOnAdClosed>(*this));
  interstitial->loadAd(defaultRequest());
}

void AdmobAds::ShowAdmobInterstitial() {
  // No readiness check: the SDK shows only a loaded interstitial.
  if (interstitial) interstitial->show();
}

void AdmobAds::AdmobRewarded(const std::string& id) {
  rewardedId = id;
  if (!rewardBasedVideo) {
    // The application's one rewarded-video object, subscribed once for the whole run.
    rewardBasedVideo = adsim::admob::RewardBasedVideoAd::instance();
    auto& v = *rewardBasedVideo;
    v.onAdLoaded.connect(to<&AdmobAds::HandleRewardBasedVideoLoaded>(*this));
    v.onAdFailedToLoad.connect(to<&AdmobAds::HandleRewardBasedVideoFailedToLoad>(*this));
    v.onAdOpening.connect(to<&AdmobAds::HandleRewardBasedVideoOpened>(*this));
    v.onAdStarted.connect(to<&AdmobAds::HandleRewardBasedVideoStarted>(*this));
    v.onAdClosed.connect(to<&AdmobAds::HandleRewardBasedVideoClosed>(*this));
    v.onAdRewarded.connect(to<&AdmobAds::HandleRewardBasedVideoRewarded>(*this));
    v.onAdLeavingApplication.connect(to<&AdmobAds::HandleRewardBasedVideoLeftApplication>(*this));
  }
  RequestAdmobRewardBasedVideo();
}

void AdmobAds::RequestAdmobRewardBasedVideo() {
  Log::info("Loading Admob Rewarded Video");
  rewardBasedVideo->loadAd(defaultRequest(), rewardedId);
}

void AdmobAds::ShowAdmobRewarded() {
  if (!rewardBasedVideo || !rewardBasedVideo->isLoaded()) return;
  rewardBasedVideo->show();
  RequestAdmobRewardBasedVideo();  // the next one loads while this one plays
}

void AdmobAds::HandleOnAdLoaded() {
  isAdmobBannerAvailable = true;
  Log::info("HandleAdLoaded event received");
}

void AdmobAds::HandleOnBannerAdFailedToLoad(const AdFailedToLoadEventArgs& args) {
  isAdmobBannerAvailable = false;
  Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdmobAds::HandleOnInterstitialAdLoaded() {
  isAdmobInterAvailable = true;
  Log::info("HandleAdLoaded event received");
}

void AdmobAds::HandleOnInterstitialAdFailedToLoad(const AdFailedToLoadEventArgs& args) {
  isAdmobInterAvailable = false;
  Log::info("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdmobAds::HandleOnAdClosed() {
  Log::info("HandleAdClosed event received");
  if (interstitial) interstitial->destroy();
  invoke("RequestAdmobInterstitial", 10.0f);  // game time: waits while the game is paused
}

void AdmobAds::HandleRewardBasedVideoLoaded() {
  isAdmobRewardedAvailable = true;
  Log::info("HandleRewardBasedVideoLoaded event received");
}

void AdmobAds::HandleRewardBasedVideoFailedToLoad(const AdFailedToLoadEventArgs& args) {
  isAdmobRewardedAvailable = false;
  Log::info("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdmobAds::HandleRewardBasedVideoOpened() {
  Log::info("HandleRewardBasedVideoOpened event received");
}

void AdmobAds::HandleRewardBasedVideoStarted() {
  Log::info("HandleRewardBasedVideoStarted event received");
}

void AdmobAds::HandleRewardBasedVideoClosed() {
  Log::info("HandleRewardBasedVideoClosed event received");
}

void AdmobAds::HandleRewardBasedVideoRewarded(const adsim::admob::Reward& reward) {
  game::Preferences& prefs = game::Preferences::Instance();
  prefs.setScore(prefs.Score() + kRewardCoins);
  Log::info("HandleRewardBasedVideoRewarded event received for " + plainNumber(reward.amount) +
            " " + reward.type);
}

void AdmobAds::HandleRewardBasedVideoLeftApplication() {
  Log::info("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace Admob
