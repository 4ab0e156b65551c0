// How the simulated ad networks behave: how often a load fills, how long loads and ads take, and
// the seed of their own random source, so a run repeats. The app maps --ad-fill, --ad-latency and
// --ad-length onto the first three.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace adsim {

struct Config {
  double fillRate = 0.9;         // chance that a load succeeds, 0 to 1
  double latencySeconds = 1.0;   // unscaled seconds from a load to its loaded or failed callback
  double adLengthSeconds = 5.0;  // a full-screen ad has been watched to the end after this long
  std::uint64_t seed = 1;
  // Fill rate for particular ad unit or placement ids, over `fillRate`.
  std::map<std::string, double, std::less<>> fillRateById;
  // Whether a full-screen ad closes by itself once watched to the end. Unset: it does in
  // headless runs; in a window the player closes it.
  std::optional<bool> autoClose;
  // A video-network placement that did not fill is fetched again after this long.
  double orrinRetrySeconds = 30.0;
  // What the AdMob rewarded video reports as its reward.
  double admobRewardAmount = 10.0;
  std::string admobRewardType = "coins";
};

}  // namespace adsim
