// The characters of the play scene: what makes the player and each enemy or soldier. Kept in one
// place so the game's own additions to the shooter kit's components (the player's low-health
// check, the enemies' death hook) replace the kit components here and nowhere else.
#pragma once

#include <string>
#include <string_view>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace shooter {
class EnemyHealth;
class PlayerBody;
}  // namespace shooter

namespace content {

// The player's character component. The game's subclass with the low-health check goes here.
shooter::PlayerBody& addPlayerCharacter(engine::GameObject& player);

// The child of an enemy that carries its look (and that its animation clips move).
inline constexpr std::string_view kModelName = "Model";

// An enemy or a soldier standing at `position` (on the floor), tagged `tag`, with a body that
// rays hit, a radar marker and the damage component (addEnemyDamage).
engine::GameObject& makeEnemy(engine::GameObject& parent, std::string name, std::string_view tag,
                              glm::vec3 position, glm::vec4 colour);

// The enemy's damage component. The game's subclass with the death hook goes here.
shooter::EnemyHealth& addEnemyDamage(engine::GameObject& enemy);

}  // namespace content
