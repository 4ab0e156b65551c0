/*
 * Passes the application id to the installed simulation, or logs a warning and drops it when there
 * is none.
 */
#include "kits/adsim/admob/mobile_ads.h"

#include "engine/core/log.h"
#include "kits/adsim/ad_sim_system.h"

namespace adsim::admob {

void MobileAds::initialize(const std::string& appId) {
  if (AdSimSystem* sim = AdSimSystem::find()) {
    sim->recordAdmobInit(appId);
    engine::Log::debug("ADSIM: [admob] initialised with application id " + appId);
  } else {
    engine::Log::warning("ADSIM: [admob] no ad simulation installed; initialise ignored");
  }
}

}  // namespace adsim::admob
