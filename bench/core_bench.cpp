// Engine core costs: one component update among 1,000, and the peer workload (300 objects that
// each frame flip a child's active flag and read a float and a string from the store).
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"

using namespace engine;

namespace {

class Spinner : public Component {
  VM_COMPONENT(Spinner)
 public:
  float angle = 0.0f;
  void update() override { angle += Time::deltaTime() * 90.0f; }
};

void BM_ComponentUpdate(benchmark::State& state) {
  Log::setEchoLevel(LogLevel::Warning);
  Engine e;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) GameObject::create("o").addComponent<Spinner>();
  e.frame();
  for (auto _ : state) e.frame();
  state.counters["ns_per_component"] =
      benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}
BENCHMARK(BM_ComponentUpdate)->Arg(1000);

class Flipper : public Component {
  VM_COMPONENT(Flipper)
 public:
  Ref<GameObject> child;
  float x = 0.0f;
  std::size_t len = 0;
  void update() override {
    if (GameObject* c = child.get()) c->setActive(!c->activeSelf());
    x += Prefs::get(game::kControlKeys[0].x);
    len += Prefs::get(game::kControlKeys[0].flag).size();
  }
};

// 300 objects, each with a child it flips every frame, reading "FireX" and "Customized1".
void BM_PeerWorkload(benchmark::State& state) {
  Log::setEchoLevel(LogLevel::Warning);
  Engine e;
  auto store = PreferenceStore::inMemory();
  store->setFloat(game::kControlKeys[0].x.name, 120.0f);
  store->setString(game::kControlKeys[0].flag.name, game::kCustomizedFlag);
  for (int i = 0; i < 300; ++i) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c", &parent);
    parent.addComponent<Flipper>().child = Ref<GameObject>(&child);
  }
  e.frame();
  for (auto _ : state) e.frame();
  state.SetLabel("per frame");
}
BENCHMARK(BM_PeerWorkload)->Unit(benchmark::kMicrosecond);

// The peer workload with what the peer's script also does per object: it compares the string it
// read with "true" and writes the float into the position's x. Run at the peer's sizes.
class ScriptedFlipper : public Component {
  VM_COMPONENT(ScriptedFlipper)
 public:
  Ref<GameObject> child;
  int customized = 0;
  void update() override {
    if (GameObject* c = child.get()) c->setActive(!c->activeSelf());
    glm::vec3 p = transform().localPosition();
    p.x = Prefs::get(game::kControlKeys[0].x);
    transform().setLocalPosition(p);
    if (Prefs::get(game::kControlKeys[0].flag) == "true") ++customized;
  }
};

void BM_PeerWorkloadScripted(benchmark::State& state) {
  Log::setEchoLevel(LogLevel::Warning);
  Engine e;
  auto store = PreferenceStore::inMemory();
  store->setFloat(game::kControlKeys[0].x.name, 120.0f);
  store->setString(game::kControlKeys[0].flag.name, game::kCustomizedFlag);
  const int n = static_cast<int>(state.range(0));
  std::vector<ScriptedFlipper*> flippers;
  for (int i = 0; i < n; ++i) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c", &parent);
    auto& f = parent.addComponent<ScriptedFlipper>();
    f.child = Ref<GameObject>(&child);
    flippers.push_back(&f);
  }
  e.frame();
  for (auto _ : state) e.frame();
  int customized = 0;
  for (const ScriptedFlipper* f : flippers) customized += f->customized > 0;
  if (customized != n) state.SkipWithError("the string did not compare equal to \"true\"");
  state.SetLabel("per frame");
}
BENCHMARK(BM_PeerWorkloadScripted)->Arg(300)->Arg(3000)->Arg(30000)->Unit(benchmark::kMicrosecond);

// The two halves of the peer workload on their own: the flips, and the 600 store reads.
void BM_PeerFlipsOnly(benchmark::State& state) {
  Log::setEchoLevel(LogLevel::Warning);
  Engine e;
  std::vector<GameObject*> children;
  for (int i = 0; i < 300; ++i) {
    auto& parent = GameObject::create("p");
    auto& child = GameObject::create("c", &parent);
    child.addComponent<Spinner>();
    children.push_back(&child);
  }
  e.frame();
  for (auto _ : state)
    for (GameObject* c : children) c->setActive(!c->activeSelf());
}
BENCHMARK(BM_PeerFlipsOnly)->Unit(benchmark::kMicrosecond);

void BM_PeerReadsOnly(benchmark::State& state) {
  auto store = PreferenceStore::inMemory();
  store->setFloat(game::kControlKeys[0].x.name, 120.0f);
  store->setString(game::kControlKeys[0].flag.name, game::kCustomizedFlag);
  float x = 0;
  std::size_t len = 0;
  for (auto _ : state) {
    for (int i = 0; i < 300; ++i) {
      x += Prefs::get(game::kControlKeys[0].x);
      len += Prefs::get(game::kControlKeys[0].flag).size();
    }
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(len);
  }
}
BENCHMARK(BM_PeerReadsOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
