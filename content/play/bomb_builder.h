// The bomb builder: the bomb mission's things, complete. The planting point 'X' (a zone that
// takes the bomb only from a player who carries it; its beacon goes out once the bomb is planted
// there, its radar icon stays), the bomb 'B' to carry there, the loose
// pieces '*' its explosion sets falling, and the templates the bomb sequence copies to the
// planting point (the planted bomb, and the blast with its bang). Names "_Time_Bomb" and
// "_bombPlacingPosition" are the game's (game/play/tags.h): the MissionAI finds them by them.
#pragma once

#include <optional>
#include <vector>

#include "content/level_file.h"
#include "content/play/play_context.h"

namespace game {
class ObjectiveTrigger;
}

namespace content {

// The planting point, or null without one; its zone reports the mission done.
game::ObjectiveTrigger* buildPlantingPoint(const LevelContext& level, const Placement& at);
// The bomb; `plantingZone` (may be null) is switched off until the bomb is picked up.
engine::GameObject& buildBomb(const LevelContext& level, const Placement& at,
                              game::ObjectiveTrigger* plantingZone);
// The root of the loose pieces ("explosionObjects", present in every level).
engine::GameObject& buildExplosionPieces(const LevelContext& level,
                                         const std::vector<Placement>& pieces);
// The planted bomb's and the blast's templates under the level's templates.
void buildBombTemplates(const LevelContext& level);

}  // namespace content
