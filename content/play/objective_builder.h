// The objective builder: a level's "Objectives" object with the MissionAI that runs its mission
// type (game::kMissions' row), the level's walls as the radar draws them and, for a level that
// counts its enemies, the EnemyLeft counter; the trigger zones that report the mission done; the
// beacon and radar icon that show where an objective is; and the level's own countdown.
#pragma once

#include <glm/glm.hpp>

#include "content/play/play_context.h"
#include "kits/minimap/minimap_marker.h"

namespace engine {
class BoxCollider;
}

namespace game {
class EnemyLeft;
}

namespace content {

struct GamePlayScene;

struct Objective {
  engine::GameObject* object = nullptr;
  game::MissionAI* mission = nullptr;
  game::EnemyLeft* enemyLeft = nullptr;  // null unless the level is "eliminate every enemy"
};

// Under the level's root; the objective refers to the scene's HUD and panels.
Objective buildObjective(const GamePlayScene& scene, const LevelContext& level);

// A trigger zone of `size` on `object` that reports the mission done when the player walks in.
engine::BoxCollider& addObjectiveZone(engine::GameObject& object, glm::vec3 size,
                                      game::MissionAI& mission);

// Shows where `objective` is from anywhere in the level: a column of light over it and an icon of
// `kind` (Goal, Vehicle or PlantingPoint) on the radar. The planting point's beacon goes out once
// the bomb is planted. Returns the beacon.
engine::GameObject& markObjective(const LevelContext& level, engine::GameObject& objective,
                                  minimap::MarkerKind kind);

// The level's own countdown ("countdown:"), on the objective, shown in the context's display;
// and the bomb's fuse, shown in the context's fuse display once planted.
void buildCountdown(const PlayContext& play, const LevelContext& level, engine::GameObject& on);

}  // namespace content
