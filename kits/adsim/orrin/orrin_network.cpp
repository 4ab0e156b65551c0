/*
 * Keeps one cached ad per placement and moves each through fetching, ready and used up. Placements
 * are created on first mention, by isReady or show, and fetching waits until initialize has
 * accepted a game id. A successful show clears the cache and starts the next fetch, while a failed
 * fetch reschedules itself. Results reach the game through deliver.
 */
#include "kits/adsim/orrin/orrin_network.h"

#include "engine/core/log.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/sdk_error.h"

namespace adsim::orrin {

void OrrinNetwork::initialize(std::string gameId, bool testMode) {
  if (gameId.empty()) {
    engine::Log::warning("ADSIM: [orrin] initialise refused: empty game id");
    return;
  }
  if (initialized_) return;  // a second initialise changes nothing, as on the device
  initialized_ = true;
  testMode_ = testMode;
  gameId_ = std::move(gameId);
  // Placements asked about before initialisation were recorded without a fetch; theirs starts
  // here.
  for (auto& [id, p] : placements_)
    if (!p.ready && !p.fetching) fetch(id);
}

OrrinNetwork::Placement& OrrinNetwork::placement(std::string_view id) {
  auto it = placements_.find(id);
  if (it == placements_.end()) {
    it = placements_.emplace(std::string(id), Placement{}).first;
    if (initialized_) fetch(it->first);
  }
  return it->second;
}

// Asking also registers an unknown id, which starts its first fetch once the network is
// initialised.
bool OrrinNetwork::isReady(std::string_view placementId) {
  return placement(placementId).ready && initialized_;
}

void OrrinNetwork::fetch(const std::string& id) {
  // Map entries are not erased, so at() finds the id here and again in the delayed callbacks.
  Placement& p = placements_.at(id);
  p.fetching = true;
  sim_.requestFill(Network::Orrin, id, [this, id](const std::string& error) {
    Placement& q = placements_.at(id);
    q.fetching = false;
    if (error.empty()) {
      q.ready = true;
      return;
    }
    engine::Log::debug("ADSIM: [orrin] placement " + id + ": " + error + "; trying again later");
    q.fetching = true;
    sim_.schedule(sim_.config().orrinRetrySeconds, [this, id] {
      placements_.at(id).fetching = false;
      fetch(id);
    });
  });
}

void OrrinNetwork::deliver(const ShowOptions& options, ShowResult result) {
  if (!options.resultCallback) return;
  // The lambda holds its own copy of the callback, because the options may be gone by the time it
  // runs.
  sim_.post([cb = options.resultCallback, result] { cb(result); });
}

void OrrinNetwork::show(std::string_view placementId, ShowOptions options) {
  const FailureInjection& f = sim_.failure(Network::Orrin);
  if (f.show == ShowFailure::Throw) throw SdkError("orrin: show failed (injected)");
  Placement& p = placement(placementId);
  if (!initialized_ || !p.ready || f.show == ShowFailure::Report) {
    deliver(options, ShowResult::Failed);
    return;
  }
  const std::string id(placementId);
  AdSimSystem::FullScreenAd ad;
  ad.state.network = Network::Orrin;
  ad.state.format = AdFormat::Interstitial;
  ad.state.adId = id;
  ad.state.testAd = testMode_;
  ad.onClosed = [this, options](bool completed) {
    deliver(options, completed ? ShowResult::Finished : ShowResult::Skipped);
  };
  // When the ad is refused, ready stays set, so the cached ad can still be shown later.
  if (!sim_.beginFullScreen(std::move(ad))) {
    deliver(options, ShowResult::Failed);
    return;
  }
  // The cached ad is used up; the next one is fetched at once.
  p.ready = false;
  fetch(id);
}

}  // namespace adsim::orrin
