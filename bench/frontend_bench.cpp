// The front end's per-frame cost: a whole headless frame of the main menu (coin labels and
// ownership markers every frame) and of the level selection while it shows a level (81 show or
// hide requests), and the time to build each front-end scene.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/game_world.h"

namespace {

using testing_support::GameWorld;

void BM_MainMenuFrame(benchmark::State& state) {
  GameWorld world;
  engine::Prefs::set(game::kScore, 4321);
  engine::Prefs::set(game::kMp5, 1);
  world.startAt("MainMenu");
  world.seconds(3.0);  // past the ad manager's start-up
  for (auto _ : state) world.frame();
}
BENCHMARK(BM_MainMenuFrame);

void BM_LevelSelectionFrame(benchmark::State& state) {
  GameWorld world;
  game::Preferences::Instance().setLevelUnlock(40);
  world.startAt("LevelSelection");
  world.tap("level16");
  for (auto _ : state) world.frame();
}
BENCHMARK(BM_LevelSelectionFrame);

void BM_BuildScene(benchmark::State& state, const char* scene) {
  GameWorld world;
  for (auto _ : state) {
    world.engine().loadNow(scene);
    // One frame between builds, outside the timing: it runs the removals a build leaves queued.
    state.PauseTiming();
    world.frame();
    state.ResumeTiming();
  }
}
BENCHMARK_CAPTURE(BM_BuildScene, MainMenu, "MainMenu")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScene, LevelSelection, "LevelSelection")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BuildScene, LoadingScene, "LoadingScene")->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
