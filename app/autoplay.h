// The play-test bot (--autoplay LEVEL): it plays one level of the play scene the way a person
// would, through the touch controls only (the stick, the look pad and the on-screen buttons,
// each with its own finger), deciding every frame from what it sees: where it stands and looks,
// the enemies around it, the objective's objects, the panels and tips on screen, and the map of
// the level file. It never calls the game's objective methods. It wins when the level-complete
// panel comes up; the game-over panel or the time limit is a loss.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>

#include "content/level_catalog.h"

namespace engine {
class Engine;
}

namespace app {

struct AutoplayOptions {
  int level = 1;
  // Unscaled seconds the bot has to win the level.
  double limitSeconds = 300.0;
  bool verbose = false;  // print what the bot decides as it goes
  // The level files the bot reads its map from: the folder the play scene was built from.
  std::filesystem::path levelsDir = content::defaultLevelsDir();
};

// Stores the level as the one to play, loads the play scene and plays it, one `step` (a frame)
// at a time. Exit status: 0 won, 1 lost or not won in time, 2 no such level, 3 the level's file
// or the folder's names and numbers have errors (the other levels' contents are not read).
int runAutoplay(engine::Engine& engine, const std::function<void()>& step,
                const AutoplayOptions& options, std::ostream& out);

}  // namespace app
