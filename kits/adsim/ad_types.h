// Plain data shared by the three simulated ad networks and whoever draws them: which network,
// what kind of ad, where a banner sits, what a full-screen ad shows, and the failures a test
// can inject.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace adsim {

enum class Network : std::uint8_t { AdMob, AudienceNetwork, Orrin };
inline constexpr std::size_t kNetworkCount = 3;

struct NetworkInfo {
  Network network;
  std::string_view tag;  // in log lines: "ADSIM: [admob] ..."
};
inline constexpr std::array<NetworkInfo, kNetworkCount> kNetworks{{
    {Network::AdMob, "admob"},
    {Network::AudienceNetwork, "audience"},
    {Network::Orrin, "orrin"},
}};
static_assert(kNetworks.size() == kNetworkCount, "one row per network");
constexpr std::string_view tagOf(Network n) {
  return kNetworks[static_cast<std::size_t>(n)].tag;
}

enum class AdFormat : std::uint8_t { Banner, Interstitial, RewardedVideo };

// Where a banner is placed on the screen.
enum class Anchor : std::uint8_t {
  Top,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Center
};

// A rectangle in screen pixels, origin at the bottom-left corner (as the UI counts).
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
};

// A banner for the renderer. `fullWidth` banners span the screen; a full-width banner of height
// 0 is a smart banner, whose height follows the screen (see AdSimSystem::rectOf).
struct BannerState {
  int handle = 0;
  Network network = Network::AdMob;
  std::string adId;
  int width = 0;
  int height = 0;
  bool fullWidth = false;
  Anchor anchor = Anchor::Top;
  bool visible = false;
};

// The full-screen ad that is up, for the renderer: a close button ends it (AdSimSystem::close).
struct OverlayState {
  Network network = Network::AdMob;
  AdFormat format = AdFormat::Interstitial;
  std::string adId;
  bool testAd = false;
  double shownAt = 0.0;  // unscaled seconds
  double length = 0.0;   // seconds until it has been watched to the end
  bool completed = false;
};

// Test hooks: how the next calls into a network fail.
enum class ShowFailure : std::uint8_t {
  None,
  Throw,   // show() throws SdkError
  Report,  // show() reports failure in the network's own way and shows nothing
};
struct FailureInjection {
  ShowFailure show = ShowFailure::None;
  bool loadThrows = false;  // load calls throw SdkError
};

}  // namespace adsim
