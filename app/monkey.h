// Monkey mode: random taps and drags on visible, interactable elements across every scene, with
// the game's invariants checked after each step. Seeded, so a failure can be replayed with the
// seed it prints.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>

namespace engine {
class Engine;
}

namespace app {

struct MonkeyOptions {
  long steps = 200;
  std::uint64_t seed = 1;
  int levelCount = 1;  // "levelUnlock" must stay within 1..levelCount
  // When the player quits: starts the game again as a new process would (a new engine over the
  // same data folder, at the first scene) and returns it. Without it the monkey restarts the
  // first scene in the same engine, with the time scale a fresh start has.
  std::function<engine::Engine&()> relaunch;
  // Steps in a row with nothing to touch in one scene before the run counts as stuck.
  long idleSteps = 60;
};

// 0 when every check held; 1 at the first broken invariant (printed with the step and seed).
int runMonkey(engine::Engine& engine, const MonkeyOptions& options, std::ostream& out);

}  // namespace app
