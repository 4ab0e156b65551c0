// The "LevelSelection" scene: a grid of forty level buttons with their locks, and beside it the
// chosen level's cover picture and mission card over the start button.
#pragma once

#include <filesystem>

namespace content {

void buildLevelSelectionScene(const std::filesystem::path& levelsDir);

}  // namespace content
