// Play scene costs: building "GamePlay" from the shipped level files (what a level load pays,
// parsing included), and one frame of play in a level that counts its enemies every frame, with
// and without a gamepad's focus.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/systems.h"
#include "content/gameplay_scene.h"
#include "content/play/level_builder.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"
#include "game/play/enemy_left.h"
#include "game/progress/preferences.h"

using namespace engine;

namespace {

struct PlayRuntime {
  PlayRuntime() {
    Log::setEchoLevel(LogLevel::Error);
    RuntimeOptions options = app::gameRuntimeOptions();
    options.memoryStore = true;
    runtime = std::make_unique<Runtime>(options);
    content::registerScenes(runtime->engine());
  }
  Engine& e() { return runtime->engine(); }
  std::unique_ptr<Runtime> runtime;
};

void BM_BuildGamePlayScene(benchmark::State& state) {
  PlayRuntime w;
  for (auto _ : state) {
    w.e().loadNow(content::kGamePlayScene);
    w.e().frame();  // the scene's start: the level shown, objectives set up
  }
  // The scene builds the stored level's objects only (level 1 in this fresh store).
  state.SetLabel("level 1 of " + std::to_string(content::loadShippedLevels().size()));
}
BENCHMARK(BM_BuildGamePlayScene)->Unit(benchmark::kMillisecond);

// A steady frame of the first shipped level that counts its enemies (EnemyLeft), with every
// system of the runtime running; with a gamepad plugged in, its focus shown on the HUD's buttons
// (the focus looks for reachable buttons every frame).
void gamePlayFrame(benchmark::State& state, bool pad) {
  PlayRuntime w;
  const std::vector<content::LevelFile> files = content::loadShippedLevels();
  int level = 1;
  for (std::size_t i = 0; i < files.size(); ++i)
    if (files[i].enemyCount) {
      level = static_cast<int>(i) + 1;
      break;
    }
  game::Preferences::Instance().setLevel(level);
  w.e().loadNow(content::kGamePlayScene);
  if (pad) {
    InputSystem& input = *InputSystem::active();
    input.setPadConnected(true);
    input.queuePadButton(PadButton::DPadUp, true);
  }
  w.e().runFrames(120);
  for (auto _ : state) w.e().frame();
  state.SetLabel("level " + std::to_string(level) +
                 (game::EnemyLeft::instance ? ", enemies counted" : ", no counter") +
                 (pad ? ", pad focus shown" : ""));
}

void BM_GamePlayFrame(benchmark::State& state) {
  gamePlayFrame(state, false);
}
BENCHMARK(BM_GamePlayFrame)->Unit(benchmark::kMicrosecond);

void BM_GamePlayFrameWithPad(benchmark::State& state) {
  gamePlayFrame(state, true);
}
BENCHMARK(BM_GamePlayFrameWithPad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
