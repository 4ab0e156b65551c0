#include "app/monkey.h"

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/input/input_system.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_handlers.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "game/progress/keys.h"

namespace app {
namespace {

bool isUnder(const engine::GameObject* g, const engine::GameObject* ancestor) {
  for (; g; g = g->parent())
    if (g == ancestor) return true;
  return false;
}

// Elements a player could touch right now: active, interactable, not covered at their centre.
void touchable(engine::Engine& e, std::vector<engine::GameObject*>& out) {
  out.clear();
  engine::EventSystem* es = engine::EventSystem::active();
  if (!es) return;
  e.forEachComponent([&](engine::Component& c) {
    if (!c.isActiveAndEnabled()) return;
    const bool takesInput = dynamic_cast<engine::IPointerClickHandler*>(&c) ||
                            dynamic_cast<engine::IDragHandler*>(&c) ||
                            dynamic_cast<engine::IPointerDownHandler*>(&c);
    if (!takesInput) return;
    if (auto* s = dynamic_cast<engine::Selectable*>(&c); s && !s->interactable()) return;
    auto* rt = c.gameObject().getComponent<engine::RectTransform>();
    if (!rt) return;
    engine::GameObject* top = es->hitTest(rt->screenRect().center());
    if (!top || !isUnder(top, &c.gameObject())) return;
    if (out.empty() || out.back() != &c.gameObject()) out.push_back(&c.gameObject());
  });
}

}  // namespace

int runMonkey(engine::Engine& started, const MonkeyOptions& o, std::ostream& out) {
  engine::Engine* current = &started;
  engine::RandomGenerator rng(o.seed);
  auto* input = engine::InputSystem::active();
  long relaunches = 0;
  long idle = 0;  // steps in a row that found nothing to touch
  std::string idleScene;
  std::vector<engine::GameObject*> targets;
  out << "monkey: " << o.steps << " steps, seed " << o.seed << " (rerun with --monkey " << o.steps
      << " --seed " << o.seed << ")\n";
  auto fail = [&](long step, const std::string& what) {
    out << "monkey: step " << step << ": " << what << " (scene " << current->activeSceneName()
        << "; rerun with --monkey " << o.steps << " --seed " << o.seed << ")\n";
    return 1;
  };
  const std::string firstScene =
      started.buildList().empty() ? std::string() : started.buildList().front();

  for (long step = 1; step <= o.steps; ++step) {
    engine::Engine& e = *current;
    touchable(e, targets);
    std::string did = "waited";
    if (!targets.empty()) {
      engine::GameObject* g =
          targets[static_cast<std::size_t>(rng.range(0, static_cast<int>(targets.size()) - 1))];
      const glm::vec2 c = g->getComponent<engine::RectTransform>()->screenRect().center();
      const bool dragIt = rng.range(0, 4) == 0;
      const std::string path = g->path();  // g may be gone once the frames below have run
      input->queueMouseButton(0, true, c.x, c.y);
      e.frame();
      if (dragIt) {
        const glm::vec2 to(rng.range(0, e.screenWidth() - 1), rng.range(0, e.screenHeight() - 1));
        for (int i = 1; i <= 4; ++i) {
          input->queueMouseMove(c.x + (to.x - c.x) * i / 4.0f, c.y + (to.y - c.y) * i / 4.0f);
          e.frame();
        }
        input->queueMouseButton(0, false, to.x, to.y);
        did = "dragged " + path;
      } else {
        input->queueMouseButton(0, false, c.x, c.y);
        did = "tapped " + path;
      }
    }
    // Let timed transitions (splash, back, start) and level play move on a little.
    const int settle = rng.range(1, 90);
    for (int i = 0; i < settle; ++i) e.frame();

    if (targets.empty() && e.activeSceneName() == idleScene) {
      // A player facing a screen with nothing to touch for this long has a stuck game (a time
      // scale left at 0 behind a splash that waits in game time, say).
      if (++idle >= o.idleSteps)
        return fail(step, "nothing to touch for " + std::to_string(idle) + " steps");
    } else {
      idle = targets.empty() ? 1 : 0;
      idleScene = e.activeSceneName();
    }

    if (e.quitRequested()) {
      // The player quit: start again from the first scene, as a relaunch would.
      ++relaunches;
      idle = 0;
      if (o.relaunch) {
        current = &o.relaunch();
        input = engine::InputSystem::active();
        continue;  // the new engine's checks come after its first step
      }
      e.clearQuitRequest();
      e.time().timeScale = 1.0f;  // a new process starts at the normal pace
      e.loadNow(firstScene);
    }
    const float scale = e.time().timeScale;
    if (scale != 0.0f && scale != 1.0f)
      return fail(step,
                  "after " + did + ": time scale " + std::to_string(scale) + ", expected 0 or 1");
    const int unlock = engine::Prefs::get(game::kLevelUnlock);
    if (unlock < 1 || unlock > o.levelCount)
      return fail(step, "after " + did + ": levelUnlock " + std::to_string(unlock) +
                            ", expected 1.." + std::to_string(o.levelCount));
    if (e.activeSceneName() == "MainMenu") {
      const int coins = engine::Prefs::get(game::kScore);
      if (coins < 0)
        return fail(step,
                    "after " + did + ": coin balance " + std::to_string(coins) + " in the menu");
    }
  }
  out << "monkey: " << o.steps << " steps passed, " << relaunches
      << (relaunches == 1 ? " relaunch\n" : " relaunches\n");
  return 0;
}

}  // namespace app
