// Ads: the creation rule, network initialisation, the two rotations, banners, the remove-ads flag
// and the store pages.
//
// Failures. The guarded calls (the Audience Network banner request and video show, both
// interstitial shows) catch whatever the call throws and log the entry's "NOT Available" line
// instead of its success line; the rotation still advances. Every other adapter call is
// unguarded: a failure inside it stops the operation where it is, as an uncaught exception would
// stop a script, and the rotation does not advance. It is caught at this component's boundary
// and logged as an error, so a failing network never takes the game down.
#include "game/ads/ads.h"

#include <array>
#include <exception>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/store/prefs.h"
#include "game/ads/admob_ads.h"
#include "game/ads/facebook_ads.h"
#include "game/ads/orrin_adv.h"
#include "game/progress/keys.h"

namespace Velmora {

using engine::Log;

engine::Ref<Ads> Ads::Instance;

namespace {

// The Google Play store's pages. The developer ids are public ids of the game's two accounts.
constexpr std::string_view kStoreDetails = "https://play.google.com/store/apps/details?id=";
constexpr std::string_view kStoreDeveloperById = "https://play.google.com/store/apps/dev?id=";
constexpr std::string_view kStoreDeveloperByName =
    "https://play.google.com/store/apps/developer?id=";
constexpr std::string_view kKestrineGamesDeveloperId = "7392518046613577210";
constexpr std::string_view kVelmoraGamesDeveloperName = "Velmora+Games";

constexpr std::array<std::pair<FB_Banner, std::string_view>, 3> kFbBannerSizes{{
    {FB_Banner::BANNER_HEIGHT_50, "Small"},
    {FB_Banner::BANNER_HEIGHT_90, "Medium"},
    {FB_Banner::RECTANGLE_HEIGHT_250, "Large"},
}};
constexpr std::array<std::pair<Admob_Banner, std::string_view>, 3> kAdmobBannerSizes{{
    {Admob_Banner::Banner, "Normal"},
    {Admob_Banner::MediumRectangle, "Medium"},
    {Admob_Banner::SmartBanner, "Smart"},
}};

template <class E, std::size_t N>
std::string_view lookup(const std::array<std::pair<E, std::string_view>, N>& table, E value) {
  for (const auto& [e, text] : table)
    if (e == value) return text;
  return {};
}

// Runs `f`; false when it threw.
template <class F>
bool guarded(F&& f) {
  try {
    f();
    return true;
  } catch (...) {
    return false;
  }
}

// Runs `f`; a failure is logged as an error naming the operation, and false is returned.
template <class F>
bool unguarded(std::string_view operation, F&& f) {
  try {
    f();
    return true;
  } catch (const std::exception& e) {
    Log::error("ADS: [" + std::string(operation) + "] stopped: " + e.what());
  } catch (...) {
    Log::error("ADS: [" + std::string(operation) + "] stopped by an unknown failure");
  }
  return false;
}

std::string idOrEmpty(const std::optional<std::string>& id) {
  return id.value_or(std::string());
}

}  // namespace

void Ads::methods(engine::MethodTable<Ads>& t) {
  t.add("ShowVideo", &Ads::ShowVideo);
  t.add("ShowInterstitial", &Ads::ShowInterstitial);
  t.add("Show_FB_Banner", &Ads::Show_FB_Banner);
  t.add("Hide_FB_Banner", &Ads::Hide_FB_Banner);
  t.add("Show_Admob_Native_Banner", &Ads::Show_Admob_Native_Banner);
  t.add("Hide_Admob_Native_Banner", &Ads::Hide_Admob_Native_Banner);
  t.add("RateUs", &Ads::RateUs);
  t.add("MoreGames", &Ads::MoreGames);
  t.add("RemoveAds", &Ads::RemoveAds);
}

std::span<const Ads::Action<Show_Video>> Ads::videoActions() {
  static constexpr std::array<Action<Show_Video>, 6> kTable{{
      {Show_Video::Empty, "empty video sequences", {}, nullptr},
      {Show_Video::AdmobRewarded,
       "Admob Rewarded",
       {},
       [](Ads& a) { a.requireAdmob().ShowAdmobRewarded(); }},
      {Show_Video::FacbookRewarded, "Facebook Rewarded", "Facebook Rewarded NOT Available",
       [](Ads& a) { a.requireFb().ShowFBRewarded(); }},
      {Show_Video::Orrin, "Orrin", {}, [](Ads& a) { a.requireOrrin().ShowOrrinInterstitial(); }},
      {Show_Video::Orrin1,
       "Orrin1",
       {},
       [](Ads& a) { a.requireOrrin().ShowOrrinInterstitial_Failover(); }},
      {Show_Video::OrrinRewarded,
       "Orrin Rewarded",
       {},
       [](Ads& a) { a.requireOrrin().ShowOrrinRewarded(); }},
  }};
  static_assert(kTable.size() == static_cast<std::size_t>(Show_Video::OrrinRewarded) + 1,
                "one row per Show_Video value");
  return kTable;
}

std::span<const Ads::Action<Show_Interstitial>> Ads::interstitialActions() {
  static constexpr std::array<Action<Show_Interstitial>, 3> kTable{{
      {Show_Interstitial::Empty, "empty interstitial", {}, nullptr},
      {Show_Interstitial::Admob, "Admob Interstitial", "Admob Interstitial NOT Available",
       [](Ads& a) { a.requireAdmob().ShowAdmobInterstitial(); }},
      {Show_Interstitial::Facebook, "Facebook Interstitial", "Facebook Interstitial NOT Available",
       [](Ads& a) { a.requireFb().ShowFBInterstitial(); }},
  }};
  static_assert(kTable.size() == static_cast<std::size_t>(Show_Interstitial::Facebook) + 1,
                "one row per Show_Interstitial value");
  return kTable;
}

// ---------------------------------------------------------------------------------------------
// Creation and initialisation

void Ads::awake() {
  engine::dontDestroyOnLoad(gameObject());
  if (Ads* live = Instance.get(); live && live != this) {
    // A copy in a later scene: it goes with its adapters (deferred, so never inside this awake()).
    engine::destroy(gameObject());
    return;
  }
  Instance = this;
}

void Ads::start() {
  if (Instance.get() != this) return;  // a copy on its way out
  admob = getComponent<Admob::AdmobAds>();
  fB = getComponent<Facebook::FacebookAds>();
  orrinAdv = getComponent<OrrinAds::OrrinAdv>();
  for (const auto& [present, name] :
       {std::pair{bool(admob), "AdmobAds"}, std::pair{bool(fB), "FacebookAds"},
        std::pair{bool(orrinAdv), "OrrinAdv"}}) {
    if (!present)
      Log::error("ADS: [" + gameObject().name() + "] has no " + name +
                 "; requests for its network fail");
  }

  engine::Platform::setScreenSleepTimeout(engine::SleepTimeout::NeverSleep);
  if (AdsRemoved()) return;

  unguarded("network initialisation", [&] {
    if (GP_Orrin_Id) requireOrrin().InitializeOrrinAds(*GP_Orrin_Id);
    if (GP_Admob_App_Id) requireAdmob().InitializeAds(*GP_Admob_App_Id);
    if (GP_Admob_Interstitial) requireAdmob().AdmobInterstitial(*GP_Admob_Interstitial);
    if (GP_Admob_Rewarded) requireAdmob().AdmobRewarded(*GP_Admob_Rewarded);
    if (GP_FB_Interstitial) requireFb().LoadFBInterstitial(*GP_FB_Interstitial);
    if (GP_FB_Rewarded) requireFb().LoadFBRewardedVideo(*GP_FB_Rewarded);
  });
}

void Ads::onDestroy() {
  if (Instance.get() == this) Instance.reset();
}

Admob::AdmobAds& Ads::requireAdmob() const {
  if (Admob::AdmobAds* a = admob.get()) return *a;
  throw std::logic_error("no AdmobAds on the ad manager's object");
}
Facebook::FacebookAds& Ads::requireFb() const {
  if (Facebook::FacebookAds* f = fB.get()) return *f;
  throw std::logic_error("no FacebookAds on the ad manager's object");
}
OrrinAds::OrrinAdv& Ads::requireOrrin() const {
  if (OrrinAds::OrrinAdv* o = orrinAdv.get()) return *o;
  throw std::logic_error("no OrrinAdv on the ad manager's object");
}

// ---------------------------------------------------------------------------------------------
// Rotations

template <class Entry>
void Ads::act(std::span<const Action<Entry>> table, Entry entry) {
  for (const Action<Entry>& a : table) {
    if (a.entry != entry) continue;
    if (!a.call) {
      Log::info(a.line);
    } else if (a.notAvailable.empty()) {
      Log::info(a.line);  // unguarded: the line first, then the call
      a.call(*this);
    } else {
      Log::info(guarded([&] { a.call(*this); }) ? a.line : a.notAvailable);
    }
    return;
  }
  // Any other value: nothing, and the rotation still moves on.
}

template <class Entry>
bool Ads::step(std::string_view request, const std::vector<Entry>& sequence, std::int32_t& count,
               std::span<const Action<Entry>> table) {
  if (AdsRemoved()) return false;
  if (sequence.empty()) return false;  // nothing configured: no request, nothing logged
  // The sequence may have been shortened since the last request.
  if (count < 0 || static_cast<std::size_t>(count) >= sequence.size()) count = 0;
  if (!unguarded(request, [&] { act(table, sequence[static_cast<std::size_t>(count)]); }))
    return false;
  if (static_cast<std::size_t>(++count) >= sequence.size()) count = 0;
  return true;
}

void Ads::ShowVideo() {
  step("ShowVideo", show_Video, videoCount, videoActions());
}

void Ads::ShowInterstitial() {
  step("ShowInterstitial", show_Interstitial, interCount, interstitialActions());
}

// ---------------------------------------------------------------------------------------------
// Banners

void Ads::Show_FB_Banner() {
  if (AdsRemoved()) return;
  if (!guarded([&] { FB_Banner_Request(); })) Log::info("FB Banner NOT Available");
}

void Ads::FB_Banner_Request() {
  const std::string_view size = lookup(kFbBannerSizes, fB_Banner);
  if (size.empty()) return;
  requireFb().LoadFBBanner(idOrEmpty(GP_FB_Banner), std::string(size));
}

void Ads::Show_Admob_Native_Banner() {
  if (AdsRemoved()) return;
  unguarded("Show_Admob_Native_Banner", [&] { Admob_Banner_Request(); });
}

void Ads::Admob_Banner_Request() {
  const std::string_view size = lookup(kAdmobBannerSizes, admob_Banner);
  if (size.empty()) return;
  requireAdmob().AdmobBanner(idOrEmpty(GP_Admob_Banner), std::string(size));
}

void Ads::Hide_FB_Banner() {
  unguarded("Hide_FB_Banner", [&] { requireFb().HideBanner(); });
}

void Ads::Hide_Admob_Native_Banner() {
  unguarded("Hide_Admob_Native_Banner", [&] { requireAdmob().HideBanner(); });
}

// ---------------------------------------------------------------------------------------------
// Remove-ads flag and store pages

bool Ads::AdsRemoved() const {
  return engine::Prefs::get(game::kRemoveAds) == 1;
}

void Ads::RemoveAds() {
  engine::Prefs::set(game::kRemoveAds, 1);
  // Flushed now: the flag is a purchase and must survive a crash straight after.
  engine::Prefs::save();
  Hide_FB_Banner();
}

void Ads::RateUs() {
  // The bundle id is appended as it stands, without encoding.
  engine::Platform::openUrl(std::string(kStoreDetails) + idOrEmpty(GP_Bundle_Id));
}

void Ads::MoreGames() {
  switch (googlePlayAccount) {
    case GooglePlayAccount::KestrineGames:
      engine::Platform::openUrl(std::string(kStoreDeveloperById) +
                                std::string(kKestrineGamesDeveloperId));
      break;
    case GooglePlayAccount::VelmoraGames:
      engine::Platform::openUrl(std::string(kStoreDeveloperByName) +
                                std::string(kVelmoraGamesDeveloperName));
      break;
    default:
      break;  // any other value opens nothing
  }
}

}  // namespace Velmora
