// The statistics board of the play scene: three copies of each display (in-play corner,
// level-complete and game-over panels) of coins, kills, score and time, written by
// game::Statistics.
#pragma once

namespace game {
class Statistics;
}

namespace content {

struct GamePlayScene;

// Adds the board to a built play scene (its HUD and end panels must exist) and returns its
// component.
game::Statistics& buildStatisticsBoard(GamePlayScene& scene);

}  // namespace content
