// Coins, kills and statistics in the play scene: the statistics board with its three copies of
// each display (in-play, level-complete and game-over panels), the in-play coin display, the
// reward prompts a payment brings up, the coin-pickup service and every level's coins, weapons on
// the floor, countdown and enemy death hooks.
#pragma once

namespace content {

struct GamePlayScene;

// Adds all of the above to a built play scene (HUD, panels and level roots must exist).
void buildPlayStatistics(GamePlayScene& scene);

}  // namespace content
