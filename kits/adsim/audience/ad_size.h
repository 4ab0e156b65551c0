// Banner sizes and positions of the simulated Audience Network SDK.
#pragma once

#include <cstdint>

namespace adsim::audience {

enum class AdSize : std::uint8_t {
  BannerHeight50,      // full screen width, 50 high
  BannerHeight90,      // full screen width, 90 high
  RectangleHeight250,  // 300 x 250
};

// Numbered as the SDK numbers them. Custom without coordinates is the top-left corner.
enum class AdPosition : std::int32_t { Custom = 0, Top = 1, Bottom = 2 };

}  // namespace adsim::audience
