// The video network's SDK as the game sees it: initialise, ask whether a placement is ready,
// show it. Static calls on the running engine's simulation; without one, nothing is ready and
// shows do nothing.
#pragma once

#include <string>
#include <string_view>

#include "kits/adsim/orrin/show_options.h"

namespace adsim::orrin {

class Advertisement {
 public:
  static void initialize(const std::string& gameId, bool testMode);
  static bool isInitialized();
  static bool isReady(std::string_view placementId);
  static void show(std::string_view placementId, const ShowOptions& options);
};

}  // namespace adsim::orrin
