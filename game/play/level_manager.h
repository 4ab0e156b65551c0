// LevelManager: shows the root of the level being played and puts the player at its spawn point
// when the play scene starts. The number of levels of the game is the length of `Levels` (or of
// `loaded`, when longer). A stored level that cannot be played (beyond the last one, or its file
// did not load) plays the nearest playable level instead, which is stored as the level chosen.
//
// A level's root is built only when it is played: the play scene knows every level (which files
// loaded) but builds the objects of one, the level chosen. It gives `loaded` and `build`; the
// scene's builder builds the chosen level ahead (buildLevel(chosenLevel())) so that a background
// load spreads that work over its frames, and start() builds it then if it is still missing (the
// developer switch set after the build). A scene may also give every root itself in `Levels`.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

class LevelManager : public engine::Component {
  VM_COMPONENT(LevelManager)
 public:
  // Entry i is the (hidden) root of level i + 1 once it is built; empty for a level not built or
  // whose file did not load, so every level keeps its number.
  std::vector<engine::Ref<engine::GameObject>> Levels;
  engine::Ref<engine::GameObject> Player;  // may stay empty
  bool respawnPlayer = true;
  // Entry i is the spawn point of level i + 1 (once built).
  std::vector<engine::Ref<engine::GameObject>> playerSpawns;
  // Developer switch: play testLevelNum instead of the stored level (and store it).
  bool testLevel = false;
  int testLevelNum = 1;

  // What building one level makes: its hidden root and the player's spawn point in it.
  struct BuiltLevel {
    engine::GameObject* root = nullptr;
    engine::GameObject* spawn = nullptr;
  };
  // Entry i is true when level i + 1's file loaded, so `build` can make its root.
  std::vector<bool> loaded;
  // Builds the root of a loaded level (1-based), once; dropped when the scene has started.
  std::function<BuiltLevel(int level)> build;

  void start() override;

  int levelCount() const;
  // True when level `level` (1-based) has a root to play, built or to be built.
  bool playable(int level) const;
  // The first playable level after `level`; 0 when there is none.
  int nextPlayable(int level) const;
  // The playable level nearest to `level` (the lower one of two as near); 0 when none is.
  int nearestPlayable(int level) const;
  // The level start() will play as things stand: the test switch's or the stored level, else
  // the nearest playable one. Stores and logs nothing.
  int chosenLevel() const;
  // Builds level `level`'s root with `build` unless it has one; true when it has one after.
  bool buildLevel(int level);
  // The level chosen when the scene started (0 before that).
  int currentLevel() const { return curLevel; }
  // True when the chosen level has a root in `Levels`.
  bool levelShown() const { return shown_; }

 private:
  int curLevel = 0;
  bool shown_ = false;
};

}  // namespace game
