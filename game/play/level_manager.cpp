#include "game/play/level_manager.h"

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

void LevelManager::start() {
  if (testLevel) {
    curLevel = testLevelNum;
    Preferences::Instance().setLevel(testLevelNum);
  } else {
    curLevel = Preferences::Instance().Level();
  }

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
                         std::to_string(Levels.size()) + "; no level content shown");
  }

  engine::Log::info("level " + std::to_string(Preferences::Instance().Level()));
}

}  // namespace game
