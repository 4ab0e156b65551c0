// What a video-network show carries: an optional callback told how the ad ended.
#pragma once

#include <cstdint>
#include <functional>

namespace adsim::orrin {

enum class ShowResult : std::int32_t { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  // Called on the main thread when the ad ends; may be empty.
  std::function<void(ShowResult)> resultCallback;
};

}  // namespace adsim::orrin
