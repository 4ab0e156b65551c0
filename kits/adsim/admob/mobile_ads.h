// Initialisation of the simulated AdMob SDK: records the application id. No completion callback.
#pragma once

#include <string>

namespace adsim::admob {

class MobileAds {
 public:
  static void initialize(const std::string& appId);
};

}  // namespace adsim::admob
