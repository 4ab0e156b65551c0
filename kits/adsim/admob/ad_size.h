// Banner sizes and screen positions of the simulated AdMob SDK.
#pragma once

#include <cstdint>

namespace adsim::admob {

struct AdSize {
  int width = 0;
  int height = 0;
  bool fullWidth = false;  // spans the screen; height 0 means the SDK picks it (smart banner)

  static constexpr AdSize banner() { return {320, 50, false}; }
  static constexpr AdSize mediumRectangle() { return {300, 250, false}; }
  static constexpr AdSize smartBanner() { return {0, 0, true}; }
  bool operator==(const AdSize&) const = default;
};

enum class AdPosition : std::uint8_t {
  Top,
  Bottom,
  TopLeft,
  TopRight,
  BottomLeft,
  BottomRight,
  Center
};

}  // namespace adsim::admob
