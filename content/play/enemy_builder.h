// The enemy builder: an enemy 'E' or a soldier 'S' of a level, complete in one call. Its body
// (a capsule that rays hit) with the model child its clips move, its radar marker, the game's
// damage component with the death hook (smoke, dropped weapon, kill, coins), its clips, and,
// unless it is a practice target of the tutorial level, its weapon and behaviour. A soldier of a
// kill mission reports its death to the level's objective.
#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "content/play/play_context.h"
#include "game/play/enemy_tuning.h"

namespace game {
class EnemyDamage;
}

namespace content {

// The child of an enemy that carries its look (and that its animation clips move).
inline constexpr std::string_view kModelName = "Model";

enum class EnemyKind { Enemy, Soldier };

struct Enemy {
  engine::GameObject* object = nullptr;
  engine::GameObject* model = nullptr;
  game::EnemyDamage* damage = nullptr;
};

// Under `parent`, standing at `position` (on the floor), of the campaign's `role` (its look)
// with that kind's figures in level `levelNumber` (and the level file's overrides) at the
// difficulty in force, which it follows when the difficulty changes in play.
Enemy buildEnemy(const PlayContext& play, const LevelContext& level, engine::GameObject& parent,
                 EnemyKind kind, glm::vec3 position, game::EnemyKind role, int levelNumber);

}  // namespace content
