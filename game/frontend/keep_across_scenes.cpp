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
    engine::Engine& e = engine::Engine::current();
    if (e.inFrame()) {
      engine::destroy(gameObject());
    } else {
      // A scene loaded between frames (start-up) is still waking its objects: destroying one now
      // would free it under the loader's feet, so the removal runs at the start of the next frame.
      engine::Ref<engine::GameObject> self(gameObject());
      e.mainThreadQueue().post([self] {
        if (engine::GameObject* go = self.get()) engine::destroy(*go);
      });
    }
    return;
  }
  engine::dontDestroyOnLoad(gameObject());
  r->created = true;
}

}  // namespace game
