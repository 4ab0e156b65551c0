// Scenario fixture for the play scene: the game's own fixture (a real Runtime with the store in a
// temporary folder and every scene registered) plus what play-scene scenarios need: the real
// "GamePlay" builder over level files a test writes out, playing a stored level, moving the
// player, and the ad manager over simulated networks that never fill, with its video requests
// counted. Names may be paths whose first name stands anywhere ("pnPause/btnResume").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/level_file.h"
#include "tests/support/game_world.h"

namespace testing_support {

class GamePlayWorld : public GameWorld {
 public:
  using GameWorld::GameWorld;

  // Builds "GamePlay" from these level texts from now on (level i + 1 is texts[i]); a text that
  // does not parse fails the test. Returns the number of levels. Without it, the scene is built
  // from the shipped levels.
  int useLevels(const std::vector<std::string>& texts);
  // Stores `level` as the played level, loads "GamePlay" now and runs its first frame (the
  // scene's start, in which the level is shown and the objectives set up).
  void play(int level);

  // An active object by name or by a path whose first name may stand anywhere; null if none.
  static engine::GameObject* find(std::string_view nameOrPath);
  // The same, failing the test (and throwing) when there is none.
  engine::GameObject& object(std::string_view nameOrPath);
  static bool shown(std::string_view nameOrPath) { return find(nameOrPath) != nullptr; }
  // A tap through the input and UI event systems on the object found as above.
  bool tap(std::string_view nameOrPath);

  // Moves the player (a teleport: the next physics step sees it there).
  void putPlayerAt(glm::vec3 position);

  // Creates the game's ad manager with its three adapters, as the first scene does; it survives
  // the scene loads that follow. The simulated networks never fill here, so no full-screen ad
  // holds game time while a scenario counts seconds, but every request is made and logged.
  void installAds();
  // The video requests the ad manager has taken so far: one line of its video rotation each.
  int videoRequests();

 private:
  std::vector<content::LevelFile> levels_;
};

}  // namespace testing_support
