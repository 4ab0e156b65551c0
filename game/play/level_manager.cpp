#include "game/play/level_manager.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "game/progress/preferences.h"

namespace game {

namespace {

// The entry for a 1-based level number, or null when the number has none. A damaged or edited
// save may hold any number: it must never index past either end of a list.
engine::GameObject* entryFor(const std::vector<engine::Ref<engine::GameObject>>& list, int level) {
  if (level < 1 || level > static_cast<int>(list.size())) return nullptr;
  return list[static_cast<std::size_t>(level - 1)].get();
}

}  // namespace

int LevelManager::levelCount() const {
  return static_cast<int>(std::max(Levels.size(), loaded.size()));
}

bool LevelManager::playable(int level) const {
  if (entryFor(Levels, level)) return true;
  return level >= 1 && level <= static_cast<int>(loaded.size()) &&
         loaded[static_cast<std::size_t>(level - 1)];
}

int LevelManager::nextPlayable(int level) const {
  for (int n = std::max(level, 0) + 1; n <= levelCount(); ++n)
    if (playable(n)) return n;
  return 0;
}

int LevelManager::nearestPlayable(int level) const {
  // Any stored int: clamp first, so the distances below cannot overflow.
  const int from = std::clamp(level, 0, levelCount() + 1);
  for (int d = 0; d <= levelCount(); ++d) {
    if (playable(from - d)) return from - d;
    if (playable(from + d)) return from + d;
  }
  return 0;
}

int LevelManager::chosenLevel() const {
  const int level = testLevel ? testLevelNum : Preferences::Instance().Level();
  if (playable(level)) return level;
  const int nearest = nearestPlayable(level);
  return nearest ? nearest : level;
}

bool LevelManager::buildLevel(int level) {
  if (entryFor(Levels, level)) return true;
  if (!playable(level) || !build) return false;
  const BuiltLevel built = build(level);
  if (!built.root) return false;
  const auto count = static_cast<std::size_t>(levelCount());
  Levels.resize(count);
  // A spawn list the scene gave shorter than the levels stays as short: the levels past its end
  // have no spawn point, as before.
  if (playerSpawns.size() < count && built.spawn) playerSpawns.resize(count);
  Levels[static_cast<std::size_t>(level - 1)] = built.root;
  if (built.spawn) playerSpawns[static_cast<std::size_t>(level - 1)] = built.spawn;
  return true;
}

void LevelManager::start() {
  const int requested = testLevel ? testLevelNum : Preferences::Instance().Level();
  if (testLevel) Preferences::Instance().setLevel(testLevelNum);
  curLevel = chosenLevel();
  if (curLevel != requested) {
    // A damaged or edited save, or a level file that failed to load: play the nearest level
    // rather than an empty world, and store it so the rest of the scene agrees.
    const bool beyond = requested < 1 || requested > levelCount();
    engine::Log::warning(
        "LEVEL: stored level " + std::to_string(requested) +
        (beyond ? " is outside 1.." + std::to_string(levelCount()) : std::string(" did not load")) +
        "; playing level " + std::to_string(curLevel));
    Preferences::Instance().setLevel(curLevel);
  }

  // The chosen level's objects: built here unless the scene's builder made them already. The
  // builder holds what every level's objects are made from; nothing is built after this.
  buildLevel(curLevel);
  build = nullptr;

  if (engine::GameObject* player = Player.get(); player && respawnPlayer) {
    if (engine::GameObject* spawn = entryFor(playerSpawns, curLevel)) {
      player->transform().setPosition(spawn->transform().position());
      player->transform().setRotation(spawn->transform().rotation());
    }
  }

  engine::GameObject* root = entryFor(Levels, curLevel);
  shown_ = root != nullptr;
  if (root) {
    root->setActive(true);
  } else {
    // Not the player's business, but worth a line for whoever reads the log of a broken save.
    engine::Log::warning("LEVEL: stored level " + std::to_string(curLevel) + " is outside 1.." +
                         std::to_string(levelCount()) + "; no level content shown");
  }

  engine::Log::info("level " + std::to_string(Preferences::Instance().Level()));
}

}  // namespace game
