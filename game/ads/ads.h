// Ads: the game's single entry point for advertising. One scene object carries it with the three
// network adapters; the first copy created survives scene changes and later copies remove
// themselves. It initialises the networks, serves banners from a fixed network per kind, walks
// the configured video and interstitial sequences one entry per request, opens the store pages,
// and owns the remove-ads flag that silences every request.
//
// Calling rule for the rest of the game: take Ads::Instance at the moment of the call, skip the
// call when it is empty, and expect no result:
//
//   Velmora::Ads::withInstance([](Velmora::Ads& a) { a.ShowVideo(); });
//   // or: if (auto* a = Velmora::Ads::Instance.get()) a->ShowVideo();
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"

namespace Admob {
class AdmobAds;
}
namespace Facebook {
class FacebookAds;
}
namespace OrrinAds {
class OrrinAdv;
}

namespace Velmora {

// The heading the manager's configuration opens under in the scene editor.
inline constexpr std::string_view kEditorHeading = "Ads Sdk 0.34 beta";

enum class FB_Banner : std::int32_t {
  BANNER_HEIGHT_50 = 0,
  BANNER_HEIGHT_90 = 1,
  RECTANGLE_HEIGHT_250 = 2
};
enum class Admob_Banner : std::int32_t { Banner = 0, MediumRectangle = 1, SmartBanner = 2 };
enum class Show_Interstitial : std::int32_t { Empty = 0, Admob = 1, Facebook = 2 };
enum class Show_Video : std::int32_t {
  Empty = 0,
  AdmobRewarded = 1,
  FacbookRewarded = 2,
  Orrin = 3,
  Orrin1 = 4,
  OrrinRewarded = 5,
};
enum class GooglePlayAccount : std::int32_t { KestrineGames = 0, VelmoraGames = 1 };
enum class AppStoreAccount : std::int32_t { VelmoraStudio = 0, Orlinde = 1 };

class Ads : public engine::Component {
  VM_COMPONENT(Ads)
 public:
  static void methods(engine::MethodTable<Ads>& t);

  // ---- configuration, filled in by the scene builder (no code of the manager assigns it) ----
  // An id that is std::nullopt is absent; an empty text is present and passed on unchanged.
  Admob_Banner admob_Banner = Admob_Banner::Banner;
  FB_Banner fB_Banner = FB_Banner::BANNER_HEIGHT_50;
  std::vector<Show_Interstitial> show_Interstitial;  // which network serves request 1, 2, ...
  std::vector<Show_Video> show_Video;
  bool banner = false;  // no operation reads it
  GooglePlayAccount googlePlayAccount = GooglePlayAccount::KestrineGames;
  // Also to be entered in the AdMob SDK's own settings.
  std::optional<std::string> GP_Admob_App_Id;
  std::optional<std::string> GP_Admob_Banner;
  std::optional<std::string> GP_Admob_Interstitial;
  std::optional<std::string> GP_Admob_Rewarded;
  std::optional<std::string> GP_FB_Banner;
  std::optional<std::string> GP_FB_Interstitial;
  std::optional<std::string> GP_FB_Rewarded;
  std::optional<std::string> GP_Bundle_Id;
  std::optional<std::string> GP_Orrin_Id;
  // The App Store set: configuration only, no operation reads it.
  AppStoreAccount appStoreAccount = AppStoreAccount::VelmoraStudio;
  std::optional<std::string> AS_Admob_App_Id;
  std::optional<std::string> AS_Admob_Banner;
  std::optional<std::string> AS_Admob_Interstitial;
  std::optional<std::string> AS_Admob_Rewarded;
  std::optional<std::string> AS_FB_Banner;
  std::optional<std::string> AS_FB_Interstitial;
  std::optional<std::string> AS_FB_Rewarded;
  std::optional<std::string> AS_App_Id;
  std::optional<std::string> AS_Orrin_Id;

  // The live instance, empty until the first Ads object has been created.
  static engine::Ref<Ads> Instance;
  template <class F>
  static void withInstance(F&& f) {
    if (Ads* a = Instance.get()) f(*a);
  }

  // Creation rule: survive scene loads; a later copy removes itself.
  void awake() override;
  // Network initialisation, for the live instance only.
  void start() override;
  void onDestroy() override;

  void ShowVideo();
  void ShowInterstitial();
  void Show_FB_Banner();
  void Hide_FB_Banner();
  void Show_Admob_Native_Banner();
  void Hide_Admob_Native_Banner();
  void RateUs();
  void MoreGames();
  void RemoveAds();
  bool AdsRemoved() const;

  // Where the next request of each rotation goes (held in memory only).
  int videoPosition() const { return videoCount; }
  int interstitialPosition() const { return interCount; }

 private:
  // One row per value of a request sequence's enumeration: what the entry logs and calls.
  template <class Entry>
  struct Action {
    Entry entry;
    std::string_view line;          // logged for the entry
    std::string_view notAvailable;  // guarded calls: logged instead when the call fails
    void (*call)(Ads&);             // null: the entry only logs
  };
  static std::span<const Action<Show_Video>> videoActions();
  static std::span<const Action<Show_Interstitial>> interstitialActions();
  template <class Entry>
  void act(std::span<const Action<Entry>> table, Entry entry);
  template <class Entry>
  bool step(std::string_view request, const std::vector<Entry>& sequence, std::int32_t& count,
            std::span<const Action<Entry>> table);

  void FB_Banner_Request();
  void Admob_Banner_Request();
  Admob::AdmobAds& requireAdmob() const;
  Facebook::FacebookAds& requireFb() const;
  OrrinAds::OrrinAdv& requireOrrin() const;

  engine::Ref<Admob::AdmobAds> admob;
  engine::Ref<Facebook::FacebookAds> fB;
  engine::Ref<OrrinAds::OrrinAdv> orrinAdv;
  std::int32_t interCount = 0;
  std::int32_t videoCount = 0;
};

}  // namespace Velmora
