#include "game/frontend/keep_across_scenes.h"

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace game {
namespace {

// Holds the run's `created` flag inside the engine, so it lives exactly as long as the run.
class KeepAcrossScenesRecord final : public engine::EngineSystem {
 public:
  bool created = false;
};

KeepAcrossScenesRecord* record(bool make) {
  engine::Engine* e = engine::Engine::currentOrNull();
  if (!e) return nullptr;
  auto* r = e->system<KeepAcrossScenesRecord>();
  if (!r && make) r = &e->addSystem(std::make_unique<KeepAcrossScenesRecord>());
  return r;
}

}  // namespace

bool KeepAcrossScenes::created() {
  const KeepAcrossScenesRecord* r = record(false);
  return r && r->created;
}

void KeepAcrossScenes::awake() {
  engine::Log::info("Dont destroy : " + gameObject().name());
  KeepAcrossScenesRecord* r = record(true);
  if (r->created) {
    engine::destroy(gameObject());  // deferred: freed once the waking scene is done
    return;
  }
  engine::dontDestroyOnLoad(gameObject());
  r->created = true;
}

}  // namespace game
