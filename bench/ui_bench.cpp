// The UI event pass: one input phase (input system, UI event system, touch kit) on a screen of
// 200 UI elements with the mouse moving over them and a finger holding the stick; and a whole
// headless frame of the same screen.
#include <benchmark/benchmark.h>

#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "kits/touch/touch_axes.h"
#include "tests/support/ui_stress_scene.h"
#include "tests/support/ui_world.h"

namespace {

using engine::PointerAction;

void BM_UiEventPass(benchmark::State& state) {
  testing_support::UiWorld w;
  touch::installTouch(w.engine());  // as the app's composition root does
  testing_support::UiStressScene s;
  w.loadScene("stress",
              [&] { s = testing_support::buildUiStressScene(static_cast<int>(state.range(0))); });
  w.touchDown(1, s.stick);
  engine::Engine& e = w.engine();
  engine::InputSystem& input = w.input();
  engine::EventSystem& events = w.events();
  touch::TouchAxes& axes = *e.system<touch::TouchAxes>();
  std::size_t i = 0;
  for (auto _ : state) {
    const glm::vec2 p = s.path[i++ % s.path.size()];
    input.queueMouseMove(p.x, p.y);
    input.onInput(e);
    events.onInput(e);
    axes.onInput(e);
  }
  state.counters["per_pass"] = benchmark::Counter(
      1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UiEventPass)->Arg(200);

void BM_UiFrame(benchmark::State& state) {
  testing_support::UiWorld w;
  touch::installTouch(w.engine());  // as the app's composition root does
  testing_support::UiStressScene s;
  w.loadScene("stress",
              [&] { s = testing_support::buildUiStressScene(static_cast<int>(state.range(0))); });
  w.touchDown(1, s.stick);
  std::size_t i = 0;
  for (auto _ : state) {
    const glm::vec2 p = s.path[i++ % s.path.size()];
    w.input().queueMouseMove(p.x, p.y);
    w.frame();
  }
}
BENCHMARK(BM_UiFrame)->Arg(200);

}  // namespace

BENCHMARK_MAIN();
