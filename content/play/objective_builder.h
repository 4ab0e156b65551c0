// The objective builder: a level's "Objectives" object with the MissionAI that runs its mission
// type (game::kMissions' row) and, for a level that counts its enemies, the EnemyLeft counter;
// the trigger zones that report the mission done; and the level's own countdown.
#pragma once

#include <glm/glm.hpp>

#include "content/play/play_context.h"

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

// The level's own countdown ("countdown:"), on the objective, shown in the context's display.
void buildCountdown(const PlayContext& play, const LevelContext& level, engine::GameObject& on);

}  // namespace content
