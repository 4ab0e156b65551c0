/*
 * Forwards static calls to the video network owned by the running engine's simulation, looked up
 * again on each call, so nothing is held here. Without a simulation both queries answer false and
 * show returns without calling its result callback; initialize alone logs a warning.
 */
#include "kits/adsim/orrin/advertisement.h"

#include "engine/core/log.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/orrin/orrin_network.h"

namespace adsim::orrin {

void Advertisement::initialize(const std::string& gameId, bool testMode) {
  if (AdSimSystem* sim = AdSimSystem::find()) {
    sim->orrin().initialize(gameId, testMode);
  } else {
    engine::Log::warning("ADSIM: [orrin] no ad simulation installed; initialise ignored");
  }
}

bool Advertisement::isInitialized() {
  AdSimSystem* sim = AdSimSystem::find();
  return sim && sim->orrin().initialized();
}

bool Advertisement::isReady(std::string_view placementId) {
  AdSimSystem* sim = AdSimSystem::find();
  return sim && sim->orrin().isReady(placementId);
}

void Advertisement::show(std::string_view placementId, const ShowOptions& options) {
  if (AdSimSystem* sim = AdSimSystem::find()) sim->orrin().show(placementId, options);
}

}  // namespace adsim::orrin
