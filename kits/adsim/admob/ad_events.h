// Arguments of the simulated AdMob SDK's events.
#pragma once

#include <string>

namespace adsim::admob {

struct AdFailedToLoadEventArgs {
  std::string message;  // "No fill", or why the request was refused
};

// What a rewarded video reports once it has been watched to the end.
struct Reward {
  double amount = 0.0;
  std::string type;
};

}  // namespace adsim::admob
