#include "engine/core/engine.h"

#include <cassert>
#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;
constexpr double kTimeEpsilon = 1e-6;  // float-accumulated time reaches 3.0 as 2.9999999

}  // namespace

Engine::Engine(EngineConfig config)
    : config_(config),
      random_(config.seed),
      scheduler_(time_),
      world_(scheduler_),
      scenes_(world_, [this](const std::string& name) {
        for (auto& s : systems_) s->onSceneLoaded(*this, name);
      }) {
  assert(!gCurrent && "only one Engine may exist at a time");
  gCurrent = this;
}

// The one teardown. Objects go first (their onDisable/onDestroy may still use systems such as the
// store), then routines that outlived them and staged loads, then the systems shut down in
// reverse order.
Engine::~Engine() {
  world_.destroyAll();
  scheduler_.clear();
  scenes_.clear();
  for (auto it = systems_.rbegin(); it != systems_.rend(); ++it) (*it)->onShutdown(*this);
  systems_.clear();
  gCurrent = nullptr;
}

Engine& Engine::current() {
  assert(gCurrent && "no Engine exists: create one before touching scene objects");
  return *gCurrent;
}

Engine* Engine::currentOrNull() {
  return gCurrent;
}

void Engine::setInFrame(bool on) {
  inFrame_ = on;
  world_.setInFrame(on);
}

// The frame order, written once; the header lists it.
void Engine::frame(float dt) {
  assert(!inFrame_ && "Engine::frame called from inside a frame");
  setInFrame(true);
  if (!(dt >= 0.0f)) dt = 0.0f;
  TimeState& t = time_;
  ++t.frameCount;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.deltaTime = dt * t.timeScale;
  t.time += t.deltaTime;

  // 1. input, then work posted from elsewhere, then a step of each background load
  for (auto& s : systems_) s->onInput(*this);
  queue_.drain();
  scenes_.advanceAsyncLoads(dt, config_.asyncLoadSeconds);
  // 2.
  world_.runStarts();
  // 3.
  runFixedSteps();
  // 4.
  world_.runUpdates();
  // 5.
  scheduler_.runDueCalls();
  scheduler_.runDueRoutines();
  // 6.
  world_.runLateUpdates();
  for (auto& s : systems_) s->onLateUpdate(*this);
  // 7.
  world_.flushDestroyed();
  scenes_.performPendingLoad();
  world_.compactLists();
  for (auto& s : systems_) s->onEndFrame(*this);
  setInFrame(false);
  // 8.
  if (!config_.headless)
    for (auto& s : systems_) s->onRender(*this);
}

void Engine::runFrames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

void Engine::runFor(double seconds) {
  const int frames = static_cast<int>(std::llround(seconds / config_.frameDelta));
  runFrames(frames);
}

void Engine::notifyFocusLost() {
  for (auto& s : systems_) s->onFocusLost(*this);
}

void Engine::runFixedSteps() {
  TimeState& t = time_;
  t.fixedAccumulator += t.deltaTime;
  int steps = 0;
  while (t.fixedAccumulator + kTimeEpsilon >= t.fixedDeltaTime) {
    t.fixedAccumulator -= t.fixedDeltaTime;
    if (++steps > config_.maxFixedStepsPerFrame) {
      t.fixedAccumulator = 0.0;  // far behind: drop the rest rather than spiral
      break;
    }
    t.inFixedStep = true;
    world_.runFixedUpdates();
    for (auto& s : systems_) s->onFixedStep(*this, t.fixedDeltaTime);
    t.inFixedStep = false;
  }
  if (t.fixedAccumulator < 0.0) t.fixedAccumulator = 0.0;
}

}  // namespace engine
