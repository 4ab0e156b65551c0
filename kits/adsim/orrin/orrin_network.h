// The simulated video network behind orrin::Advertisement. It fetches and caches an ad for each
// placement by itself once initialised: a placement becomes known the first time it is asked
// about, is fetched after the latency, is fetched again after every show, and a placement that
// did not fill is tried again after Config::orrinRetrySeconds.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "kits/adsim/orrin/show_options.h"

namespace adsim {
class AdSimSystem;
}

namespace adsim::orrin {

class OrrinNetwork {
 public:
  explicit OrrinNetwork(AdSimSystem& sim) : sim_(sim) {}

  // An empty game id is refused (logged): the network then serves nothing.
  void initialize(std::string gameId, bool testMode);
  bool initialized() const { return initialized_; }
  const std::string& gameId() const { return gameId_; }
  bool testMode() const { return testMode_; }

  // False before initialisation and whenever the placement has no ad cached.
  bool isReady(std::string_view placementId);
  // Plays the placement's ad. Without a ready ad, with another full-screen ad up, or with a
  // reported failure injected, the result callback gets Failed. Throws SdkError when a throwing
  // show is injected.
  void show(std::string_view placementId, ShowOptions options);

 private:
  struct Placement {
    bool ready = false;
    bool fetching = false;
  };
  Placement& placement(std::string_view id);
  void fetch(const std::string& id);
  void deliver(const ShowOptions& options, ShowResult result);

  AdSimSystem& sim_;
  bool initialized_ = false;
  bool testMode_ = false;
  std::string gameId_;
  std::map<std::string, Placement, std::less<>> placements_;
};

}  // namespace adsim::orrin
