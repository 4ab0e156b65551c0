/*
 * Holds the delivery check and the load request that the audience ad types share; both the load
 * result and posted callbacks pass through deliverable() before reaching the game.
 */
#include "kits/adsim/audience/ad_object.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace adsim::audience {

void AdObject::registerWithGameObject(engine::GameObject& owner) {
  owner_ = engine::Ref<engine::GameObject>(&owner);
}

// Disposal is tested first, so a disposed ad drops its callbacks silently, while a missing owner
// leaves a log line.
bool AdObject::deliverable() const {
  if (disposed_) return false;
  if (!owner_) {
    engine::Log::debug("ADSIM: [audience] callback of " + placementId_ +
                       " dropped: not registered with a live scene object");
    return false;
  }
  return true;
}

void AdObject::requestFill(std::function<void(const std::string&)> done) {
  AdSimSystem* sim = AdSimSystem::find();
  if (!sim) {
    engine::Log::warning("ADSIM: [audience] no ad simulation installed; load ignored");
    return;
  }
  sim->requestFill(Network::AudienceNetwork, placementId_, std::move(done));
}

}  // namespace adsim::audience
