// The "LevelSelection" scene: a grid of forty level buttons with their locks, and beside it the
// chosen level's cover picture and mission card over the start button.
#pragma once

namespace content {

void buildLevelSelectionScene();

}  // namespace content
