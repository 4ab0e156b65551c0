// The play scene's small behaviours: the time-scale keys, a follower at every 'F' of a level,
// spinning wheels on the vehicle, a turning showpiece on every rotating display 'R', and a point
// marker on every spawn point.
#pragma once

namespace content {

struct GamePlayScene;

void buildSceneBehaviours(GamePlayScene& scene);

}  // namespace content
