// The composition root: every system the game runs, built here with its own settings, in one
// explicit order. Install order is the order within every frame phase (each phase calls the
// systems front to back; shutdown runs back to front), so this list is where that order is read
// and changed. The Runtime opens the store first (every other system may read it), then runs this
// list; the app, the test fixtures and the benchmarks all build their Runtime through it, so tests
// run the systems the game runs.
#pragma once

#include "engine/runtime/runtime.h"
#include "kits/adsim/ad_sim_system.h"

namespace app {

// What the systems are built with. The engine's own settings (frame delta, seed, headless) travel
// in engine::RuntimeOptions.
struct SystemSettings {
  adsim::Config ads;  // the simulated ad networks: fill, latency, ad length, seed
  // Open no address for real, only record it (set by the test runner through VELMORA_TEST).
  bool platformRecordsOnly = isTestRun();

  static bool isTestRun();
};

// After the store: input, UI events, physics, the ad simulation, tweens, audio, platform, then
// the touch kit's publisher (last in the input phase, so it reads what input and UI events made
// of this frame's events).
void installGameSystems(engine::Engine& engine, const SystemSettings& settings);

// Runtime options whose system list is the game's, built with `settings`, and which carry the
// game's own names: the "velmora" data folder, $VELMORA_DATA_DIR and "velmora.log".
engine::RuntimeOptions gameRuntimeOptions(const SystemSettings& settings = {});

}  // namespace app
