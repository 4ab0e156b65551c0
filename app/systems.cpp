// The game's systems in install order; see systems.h.
#include "app/systems.h"

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/physics/physics_world.h"
#include "engine/platform/platform_system.h"
#include "engine/ui/event_system.h"
#include "game/frontend/sound_volumes.h"
#include "kits/touch/touch_axes.h"
#include "kits/tween/tween_system.h"

namespace app {

void installGameSystems(engine::Engine& engine, const SystemSettings& settings) {
  engine::installUi(engine);  // input, then UI events
  engine::installPhysics(engine);
  adsim::installAdSim(engine, settings.ads);
  tween::installTweens(engine);
  engine::installAudio(engine);
  game::applyStoredVolumes();  // the stored volumes hold from the first sound on
  engine::installPlatform(engine, settings.platformRecordsOnly);
  touch::installTouch(engine);
}

// Runs as the default initializer of platformRecordsOnly, so the environment is read anew for each
// SystemSettings built without its own value for that field.
bool SystemSettings::isTestRun() {
  const char* test = std::getenv("VELMORA_TEST");
  // The null test must come first, as getenv gives null for an unset variable. Unset and empty
  // both mean no; any other text means yes, even "0".
  return test && *test;
}

engine::RuntimeOptions gameRuntimeOptions(const SystemSettings& settings) {
  engine::RuntimeOptions options;
  options.productName = "velmora";
  options.dataDirVariable = "VELMORA_DATA_DIR";
  options.logFileName = "velmora.log";
  // Captured by value because the list runs after this function returns, when a defaulted
  // `settings` temporary may be gone. Later changes to the caller's settings therefore don't reach
  // the systems.
  options.systems = [settings](engine::Engine& e) { installGameSystems(e, settings); };
  return options;
}

}  // namespace app
