// FacebookAds: each callback holds a handle to this component and a weak reference to the ad it
// belongs to, so a close disposes the ad that closed, not the one requested after it.
#include "game/ads/facebook_ads.h"

#include <array>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/play/coin_balance.h"
#include "game/progress/preferences.h"
#include "kits/adsim/audience/ad_view.h"
#include "kits/adsim/audience/interstitial_ad.h"
#include "kits/adsim/audience/rewarded_video_ad.h"

namespace Facebook {

using adsim::audience::AdSize;
using engine::Log;

namespace {

constexpr int kRewardCoins = 100;

struct BannerKind {
  std::string_view sizeText;
  AdSize size;
};
constexpr std::array<BannerKind, 3> kBannerKinds{{
    {"Small", AdSize::BannerHeight50},
    {"Medium", AdSize::BannerHeight90},
    {"Large", AdSize::RectangleHeight250},
}};

template <class Ad>
std::string validity(const std::weak_ptr<Ad>& ad) {
  auto a = ad.lock();
  return a && a->isValid() ? "valid" : "invalid";
}

// A callback that runs `fn(adapter, ad)` while the adapter still exists.
template <class Ad, class Fn>
auto on(FacebookAds& self, const std::shared_ptr<Ad>& ad, Fn fn) {
  return [ref = engine::Ref<FacebookAds>(&self), weak = std::weak_ptr<Ad>(ad),
          fn](const auto&... args) {
    if (FacebookAds* a = ref.get()) fn(*a, weak, args...);
  };
}

}  // namespace

void FacebookAds::methods(engine::MethodTable<FacebookAds>& t) {
  t.add("HideBanner", &FacebookAds::HideBanner);
  t.add("ShowFBInterstitial", &FacebookAds::ShowFBInterstitial);
  t.add("ShowFBRewarded", &FacebookAds::ShowFBRewarded);
}

FacebookAds::~FacebookAds() = default;

void FacebookAds::LoadFBBanner(const std::string& id, const std::string& size) {
  Log::info("Loading FB Banner");
  if (adView) adView->dispose();
  const BannerKind* kind = nullptr;
  for (const BannerKind& k : kBannerKinds)
    if (k.sizeText == size) kind = &k;
  if (!kind) return;  // the manager passes only the three texts above

  adView = adsim::audience::AdView::create(id, kind->size);
  adView->registerWithGameObject(gameObject());
  adView->adViewDidLoad = on(*this, adView, [](FacebookAds& a, const auto& view) {
    if (auto v = view.lock()) v->show(a.currentAdViewPosition);
    Log::info("Banner loaded and is " + validity(view) + ".");
    a.isFbBannerAvailable = true;
  });
  adView->adViewDidFailWithError =
      on(*this, adView, [](FacebookAds& a, const auto&, const std::string& error) {
        a.isFbBannerAvailable = false;
        Log::info("Banner failed to load with error: " + error);
      });
  adView->adViewWillLogImpression =
      on(*this, adView, [](FacebookAds&, const auto&) { Log::info("Banner logged impression."); });
  adView->adViewDidClick =
      on(*this, adView, [](FacebookAds&, const auto&) { Log::info("Banner clicked."); });
  adView->loadAd();
}

void FacebookAds::HideBanner() {
  // The reference and the flag stay: the next LoadFBBanner disposes this view again first.
  if (adView) adView->dispose();
}

void FacebookAds::LoadFBInterstitial(const std::string& id) {
  interId = id;
  // Later interstitials are requested right after each show; without this first request no
  // interstitial would ever load, and the Audience Network entries of the rotation never show.
  if (!interstitialRequested) RequestFBInterstitial();
}

void FacebookAds::RequestFBInterstitial() {
  interstitialRequested = true;
  Log::info("Loading FB Interstitial");
  interstitialAd = adsim::audience::InterstitialAd::create(interId);
  auto& ad = *interstitialAd;
  ad.registerWithGameObject(gameObject());
  ad.interstitialAdDidLoad = on(*this, interstitialAd, [](FacebookAds& a, const auto& self) {
    a.isFbInterAvailable = true;
    Log::info("FB Interstitial Ad loaded and is " + validity(self) + ".");
  });
  ad.interstitialAdDidFailWithError =
      on(*this, interstitialAd, [](FacebookAds& a, const auto&, const std::string& error) {
        a.isFbInterAvailable = false;
        Log::info("FB Interstitial ad failed to load with error: " + error);
      });
  ad.interstitialAdWillLogImpression = on(*this, interstitialAd, [](FacebookAds&, const auto&) {
    Log::info("FB Interstitial ad logged impression.");
  });
  ad.interstitialAdDidClick = on(*this, interstitialAd, [](FacebookAds&, const auto&) {
    Log::info("Interstitial ad clicked.");
  });
  ad.interstitialAdDidClose = on(*this, interstitialAd, [](FacebookAds& a, const auto& self) {
    Log::info("Interstitial ad did close.");
    a.didClose = true;
    if (auto closed = self.lock()) closed->dispose();
  });
  ad.interstitialAdActivityDestroyed = on(*this, interstitialAd, [](FacebookAds& a, const auto&) {
    if (a.didClose) return;
    Log::info("Interstitial activity destroyed without being closed first.");
    Log::info("Game should resume.");
  });
  ad.loadAd();
}

void FacebookAds::ShowFBInterstitial() {
  // The flag is public: without an interstitial behind it there is nothing to show.
  if (!isFbInterAvailable || !interstitialAd) return;
  interstitialAd->show();  // its result is not used
  isFbInterAvailable = false;
  RequestFBInterstitial();
}

void FacebookAds::LoadFBRewardedVideo(const std::string& id) {
  rewardedId = id;
  RequestFBRewardedVideo();
}

void FacebookAds::RequestFBRewardedVideo() {
  Log::info("Loading FB Rewarded Video");
  rewardedVideoAd = adsim::audience::RewardedVideoAd::create(rewardedId);
  auto& ad = *rewardedVideoAd;
  ad.registerWithGameObject(gameObject());
  ad.rewardedVideoAdDidLoad = on(*this, rewardedVideoAd, [](FacebookAds& a, const auto& self) {
    Log::info("RewardedVideo ad loaded.");
    a.isFbRewardedAvailable = true;
    Log::info("RewardedVideo Ad loaded and is " + validity(self) + ".");
  });
  ad.rewardedVideoAdDidFailWithError =
      on(*this, rewardedVideoAd, [](FacebookAds& a, const auto&, const std::string& error) {
        a.isFbRewardedAvailable = false;
        Log::info("RewardedVideo ad failed to load with error: " + error);
      });
  ad.rewardedVideoAdWillLogImpression = on(*this, rewardedVideoAd, [](FacebookAds&, const auto&) {
    Log::info("RewardedVideo ad logged impression.");
  });
  ad.rewardedVideoAdDidClick = on(*this, rewardedVideoAd, [](FacebookAds&, const auto&) {
    Log::info("RewardedVideo ad clicked.");
  });
  ad.rewardedVideoAdDidSucceed = on(*this, rewardedVideoAd, [](FacebookAds&, const auto&) {
    Log::info("Rewarded video ad validated by server");
  });
  ad.rewardedVideoAdDidFail = on(*this, rewardedVideoAd, [](FacebookAds&, const auto&) {
    Log::info("Rewarded video ad not validated, or no response from server");
  });
  ad.rewardedVideoAdDidClose = on(*this, rewardedVideoAd, [](FacebookAds& a, const auto& self) {
    Log::info("Rewarded video ad did close.");
    a.didClose = true;
    game::Preferences& prefs = game::Preferences::Instance();
    // Saturates like every credit: a balance near the top of int must not wrap negative (the
    // shop would then write 0 over it).
    prefs.setScore(game::addCoins(prefs.Score(), kRewardCoins));
    if (auto closed = self.lock()) closed->dispose();
  });
  ad.rewardedVideoAdActivityDestroyed = on(*this, rewardedVideoAd, [](FacebookAds& a, const auto&) {
    if (a.didClose) return;
    Log::info("Rewarded video activity destroyed without being closed first.");
    Log::info("Game should resume. User should not get a reward.");
  });
  ad.loadAd();
}

void FacebookAds::ShowFBRewarded() {
  if (!isFbRewardedAvailable || !rewardedVideoAd) return;
  rewardedVideoAd->show();  // its result is not used
  isFbRewardedAvailable = false;
  RequestFBRewardedVideo();
}

}  // namespace Facebook
