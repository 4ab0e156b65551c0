// One level of the play scene: a hidden root built from its level file, holding the level's
// static geometry, spawn point, enemies or soldiers, objective objects and objective components.
#pragma once

#include <vector>

#include "content/gameplay_scene.h"
#include "content/level_catalog.h"
#include "content/level_file.h"

namespace content {

// Builds the hidden root of level `number` from `file`. The scene's HUD and panels must exist:
// the objectives refer to them.
GamePlayLevel buildLevelRoot(const GamePlayScene& scene, const LevelFile& file, int number);

// The shipped level files in number order; every problem with them goes to the log.
std::vector<LevelFile> loadShippedLevels(const std::filesystem::path& dir = defaultLevelsDir());

// Height of the walls and pillars built from a map.
inline constexpr float kWallHeight = 4.0f;

}  // namespace content
