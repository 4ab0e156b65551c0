// LevelManager: shows the root of the level being played and puts the player at its spawn point
// when the play scene starts. The length of `Levels` is the number of levels of the game. A
// stored level that cannot be played (beyond the last one, or its file did not load) plays the
// nearest playable level instead, which is stored as the level chosen.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class LevelManager : public engine::Component {
  VM_COMPONENT(LevelManager)
 public:
  // Entry i is the (hidden) root of level i + 1; empty for a level whose file did not load, so
  // every level keeps its number.
  std::vector<engine::Ref<engine::GameObject>> Levels;
  engine::Ref<engine::GameObject> Player;  // may stay empty
  bool respawnPlayer = true;
  // Entry i is the spawn point of level i + 1.
  std::vector<engine::Ref<engine::GameObject>> playerSpawns;
  // Developer switch: play testLevelNum instead of the stored level (and store it).
  bool testLevel = false;
  int testLevelNum = 1;

  void start() override;

  int levelCount() const { return static_cast<int>(Levels.size()); }
  // True when level `level` (1-based) has a root to play.
  bool playable(int level) const;
  // The first playable level after `level`; 0 when there is none.
  int nextPlayable(int level) const;
  // The playable level nearest to `level` (the lower one of two as near); 0 when none is.
  int nearestPlayable(int level) const;
  // The level chosen when the scene started (0 before that).
  int currentLevel() const { return curLevel; }
  // True when the chosen level has a root in `Levels`.
  bool levelShown() const { return shown_; }

 private:
  int curLevel = 0;
  bool shown_ = false;
};

}  // namespace game
