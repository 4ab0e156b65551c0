// The level builder: one level of the play scene, a hidden root built from its level file by one
// pass over its tiles, kind by kind in a written order (buildLevelRoot): static geometry, spawn
// point, props, the objective and what reports to it (vehicle, planting point, bomb, goals, loose
// pieces), the templates, enemies and soldiers, pickups, the countdown, the walk grid, followers
// and displays. Each kind of thing comes complete from its builder in content/play/.
#pragma once

#include <filesystem>
#include <vector>

#include "content/gameplay_scene.h"
#include "content/level_catalog.h"
#include "content/level_file.h"
#include "content/play/play_context.h"

namespace shooter {
class NavGrid;
}

namespace content {

// Builds the hidden root of level `number` from `file`. The scene's HUD and panels and the play
// context must exist: the objectives and the characters refer to them.
GamePlayLevel buildLevelRoot(const GamePlayScene& scene, const PlayContext& play,
                             const LevelFile& file, int number);

// The level files of `dir` in number order; every problem with them goes to the log.
std::vector<LevelFile> loadShippedLevels(const std::filesystem::path& dir = defaultLevelsDir());

// Fills `grid` with where a person can walk in the level: every walkable surface of the map, in
// grid cells (map row 0, the north edge, is the grid's last row). The enemies walk it, and the
// bot plans its ways over the same grid.
void fillWalkGrid(const LevelFile& file, shooter::NavGrid& grid);

// Height of the walls and pillars built from a map, above the highest floor beside them.
inline constexpr float kWallHeight = 4.0f;

}  // namespace content
