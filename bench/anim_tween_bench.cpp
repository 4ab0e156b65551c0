// Per-frame costs of the animation player and the tween kit: 100 characters each sampling a
// looping two-curve clip, and 1,000 running tweens (a busy menu has a handful of each).
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "kits/tween/tween.h"
#include "kits/tween/tween_system.h"

using namespace engine;

namespace {

// Each walker gets a child named "legs" because the clip's second curve addresses its target by
// that name. One clip is shared by all walkers, so the cost measured is sampling, not building
// clips.
void BM_AnimationSample(benchmark::State& state) {
  Log::setEchoLevel(LogLevel::Warning);
  Engine e;
  auto clip = std::make_shared<AnimationClip>("Walk", WrapMode::Loop);
  clip->addCurve("", AnimationClip::Property::Position,
                 {{0.0f, {0, 0, 0}}, {0.5f, {0, 0.2f, 0}}, {1.0f, {0, 0, 0}}});
  // The first and last keys are equal in both curves, so the loop wraps from 1.0 back to 0 without
  // a jump.
  clip->addCurve("legs", AnimationClip::Property::Rotation,
                 {{0.0f, {-30, 0, 0}}, {0.5f, {30, 0, 0}}, {1.0f, {-30, 0, 0}}});
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    auto& go = GameObject::create("walker");
    GameObject::create("legs", &go);
    go.addComponent<Animation>().setClip(clip);
  }
  // One untimed frame first, so that first-frame work stays out of the measurement.
  e.frame();
  for (auto _ : state) e.frame();
  // The flags multiply n by the iterations, divide by the elapsed time and invert, which leaves
  // seconds per animation: 100 walkers in a 50 microsecond frame show as 500n.
  state.counters["ns_per_animation"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimationSample)->Arg(100);

void BM_TweenStep(benchmark::State& state) {
  Log::setEchoLevel(LogLevel::Warning);
  Engine e;
  tween::installTweens(e);
  const int n = static_cast<int>(state.range(0));
  // Sized once, up front: each tween's callback keeps a reference to its element, and growing the
  // vector later would leave those references dangling.
  std::vector<float> values(static_cast<std::size_t>(n), 0.0f);
  // Long enough that none completes while the benchmark runs.
  for (float& v : values) tween::value(0.0f, 1.0f, 1e9f, [&v](float x) { v = x; });
  e.frame();
  for (auto _ : state) e.frame();
  // Makes the written floats count as used, so the compiler cannot discard the stores.
  benchmark::DoNotOptimize(values.data());
  state.counters["ns_per_tween"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_TweenStep)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
