// The game killed at random moments while the player drags a control in the layout editor and the
// game saves progress: every reopen holds the last completed save (or the one being written when
// the kill came, whole), the dragged place with it, and never moves the file aside. `make test`
// kills it a few times; `make soak` 1,000 times (VELMORA_SOAK_KILLS).
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <glm/glm.hpp>

#include "app/systems.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"
#include "engine/store/preference_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/crash_loop.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::GameObject;

// Where generation g drags the fire button's preview: a free part of the panel, a new place
// for each of 63 generations in a row.
glm::vec2 placeOf(int g) {
  return {600.0f + static_cast<float>(g % 9) * 10.0f, 300.0f + static_cast<float>(g % 7) * 10.0f};
}

GameObject* shown(std::string_view path) {
  const auto slash = path.find('/');
  GameObject* o = GameObject::find(path.substr(0, slash));
  if (o && slash != std::string_view::npos) o = o->child(path.substr(slash + 1));
  return o && o->activeInHierarchy() ? o : nullptr;
}

// A press, a move and a release, one frame each, through the input and UI event systems.
void press(engine::Engine& e, glm::vec2 from, glm::vec2 to) {
  engine::InputSystem& input = *engine::InputSystem::active();
  input.queueMouseButton(0, true, from.x, from.y);
  e.frame();
  if (to != from) {
    input.queueMouseMove(to.x, to.y);
    e.frame();
  }
  input.queueMouseButton(0, false, to.x, to.y);
  e.frame();
}

glm::vec2 centre(std::string_view path) {
  GameObject* o = shown(path);
  if (!o) _exit(6);  // the menu is not as this test knows it
  return o->getComponent<engine::RectTransform>()->screenRect().center();
}

// The child: the real game at the main menu's layout editor. Each generation drags the fire
// preview to its place and saves the coins (which saves everything pending), then reports once
// the save is written.
[[noreturn]] void playAndSave(const std::filesystem::path& dir, support::CrashReporter& reporter) {
  engine::Log::setEchoLevel(engine::LogLevel::Off);
  engine::RuntimeOptions options = app::gameRuntimeOptions();
  options.dataDir = dir;
  engine::Runtime rt(options);
  engine::Engine& e = rt.engine();
  content::registerScenes(e);
  if (!e.loadNow("MainMenu")) _exit(7);
  e.frame();
  press(e, centre("btnSettings"), centre("btnSettings"));
  press(e, centre("btnControls"), centre("btnControls"));
  for (int g = game::Preferences::Instance().Score() + 1;; ++g) {
    press(e, centre("customizationPanel/Fire"), placeOf(g));
    game::Preferences::Instance().setScore(g);
    // The save runs on the store's worker: it is complete once the worker has written it.
    engine::PreferenceStore& store = *engine::PreferenceStore::current();
    store.waitUntilIdle();
    if (store.dirtyCount() != 0) _exit(3);  // the save failed
    reporter.report(g);
  }
}

TEST(GameCrashLoop, EveryReopenHoldsTheLastCompletedSaveAndTheDragWithIt) {
  support::TempDir tmp("game-crash");
  const auto dir = tmp / "data";
  support::CrashLoopOptions options;
  options.kills = 4;
  options.budget = std::chrono::seconds(60);
  options.minKillMicros = 0;
  options.maxKillMicros = 60000;
  int lastScore = 0;
  const support::CrashLoopResult result = support::runCrashLoop(
      options, [&](support::CrashReporter& r) { playAndSave(dir, r); },
      [&](int, int reported) -> std::string {
        engine::LogCapture log;
        auto store = engine::PreferenceStore::open(dir);
        if (!log.lines().empty()) return "reopening logged: " + log.lines().front().text;
        const game::ControlKeys& fire = game::kControlKeys[0];
        const int score = store->getInt(game::kScore.name);
        const glm::vec2 at(store->getFloat(fire.x.name), store->getFloat(fire.y.name));
        const std::string found = "score " + std::to_string(score) + ", fire at (" +
                                  std::to_string(at.x) + ", " + std::to_string(at.y) +
                                  "), last completed save " + std::to_string(reported);
        if (score != reported && score != reported + 1) return "lost a save: " + found;
        if (store->getString(fire.flag.name) != game::kCustomizedFlag) return "flag lost: " + found;
        // The save of `score` flushed its drag with it; the next drag may be on disk already.
        if (at != placeOf(score) && at != placeOf(score + 1)) return "drag lost: " + found;
        if (score <= lastScore) return "no progress: " + found;
        lastScore = score;
        return {};
      });
  SCOPED_TRACE("seed " + std::to_string(result.seed));
  EXPECT_EQ(result.failure, "");
  EXPECT_GE(result.rounds, 3);
}

}  // namespace
