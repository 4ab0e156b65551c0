// The game's systems in install order; see systems.h.
#include "app/systems.h"

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_system.h"
#include "engine/ui/event_system.h"
#include "kits/touch/touch_axes.h"
#include "kits/tween/tween_system.h"

namespace app {

void installGameSystems(engine::Engine& engine, const SystemSettings& settings) {
  engine::installUi(engine);  // input, then UI events
  engine::installPhysics(engine);
  adsim::installAdSim(engine, settings.ads);
  tween::installTweens(engine);
  engine::installAudio(engine);
  engine::installPlatform(engine);
  touch::installTouch(engine);
}

engine::RuntimeOptions gameRuntimeOptions(const SystemSettings& settings) {
  engine::RuntimeOptions options;
  options.systems = [settings](engine::Engine& e) { installGameSystems(e, settings); };
  return options;
}

}  // namespace app
