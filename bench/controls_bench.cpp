// Control layout: the per-frame cost of the 22 layout components (eleven previews of a
// customization panel, eleven real controls of the HUD) restoring their stored positions, as the
// play scene runs them while its panel is open. Customized: every flag "true", so each component
// reads a string and three floats and sets a position (88 reads a frame). Default: nothing stored,
// one string read each. The whole headless frame of that scene is measured too, for scale, and
// once with the default layout at a size factor too large for the screen.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "content/control_previews.h"
#include "engine/core/engine.h"
#include "engine/store/preference_store.h"
#include "engine/ui/layout.h"
#include "game/controls/controls.h"
#include "game/progress/keys.h"

namespace {

using engine::GameObject;
using namespace engine::ui::layout;

struct LayoutScene {
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  engine::Engine engine;
  std::vector<game::ControlLayout*> components;

  explicit LayoutScene(bool customized, float scale = 1.0f) {
    store->setFloat(game::kLayoutScale.name, scale);
    if (customized) {
      for (const game::ControlKeys& k : game::kControlKeys) {
        store->setString(k.flag.name, game::kCustomizedFlag);
        store->setFloat(k.x.name, 321.0f);
        store->setFloat(k.y.name, 123.0f);
        store->setFloat(k.z.name, 0.0f);
      }
    }
    engine.registerScene("layout", [] {
      GameObject& root = canvas("Canvas");
      content::buildPlayControls(group(root, "hud", Anchor::Stretch, {0, 0}, {0, 0}));
      content::buildControlPreviews(panel(root, "panel", Anchor::Stretch, {0, 0}, {0, 0}));
    });
    engine.loadNow("layout");
    engine.frame();
    engine.forEachComponent([this](engine::Component& c) {
      if (auto* l = dynamic_cast<game::ControlLayout*>(&c)) components.push_back(l);
    });
  }
};

// The frame's update() of each of the 22 components, called as the engine calls it.
void runLayoutUpdates(benchmark::State& state, bool customized) {
  LayoutScene scene(customized);
  if (scene.components.size() != 2 * game::kControlKeys.size()) {
    state.SkipWithError("the scene does not hold the 22 layout components");
    return;
  }
  for (auto _ : state) {
    for (game::ControlLayout* c : scene.components) c->update();
    benchmark::ClobberMemory();
  }
  state.counters["components"] = static_cast<double>(scene.components.size());
}

void BM_LayoutFrame22Customized(benchmark::State& state) {
  runLayoutUpdates(state, true);
}
BENCHMARK(BM_LayoutFrame22Customized);

void BM_LayoutFrame22Default(benchmark::State& state) {
  runLayoutUpdates(state, false);
}
BENCHMARK(BM_LayoutFrame22Default);

// One whole headless frame of the scene (input, UI events, touch kit, the 22 components).
void BM_HeadlessFrameWithLayoutScene(benchmark::State& state) {
  LayoutScene scene(true);
  for (auto _ : state) scene.engine.frame();
}
BENCHMARK(BM_HeadlessFrameWithLayoutScene);

// The same frame with the default layout at 200%, more than the screen has room for: the
// controls are shown at the largest size that fits, worked out once a frame for each family.
void BM_HeadlessFrameWithLayoutSceneAtDoubleSize(benchmark::State& state) {
  LayoutScene scene(false, 2.0f);
  for (auto _ : state) scene.engine.frame();
}
BENCHMARK(BM_HeadlessFrameWithLayoutSceneAtDoubleSize);

}  // namespace

BENCHMARK_MAIN();
