#include "content/gameplay_actors.h"

#include "engine/core/game_object.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/enemy_damage.h"
#include "game/play/player_character.h"
#include "kits/minimap/minimap_marker.h"

namespace content {

namespace {
constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.8f;
}  // namespace

shooter::PlayerBody& addPlayerCharacter(engine::GameObject& player) {
  auto& marker = player.addComponent<minimap::MinimapMarker>();
  marker.kind = minimap::MarkerKind::Player;
  marker.colour = {0.3f, 0.8f, 1.0f, 1.0f};
  // The game's subclass: the kit's player with the low-health check.
  return player.addComponent<game::PlayerCharacter>();
}

engine::GameObject& makeEnemy(engine::GameObject& parent, std::string name, std::string_view tag,
                              glm::vec3 position, glm::vec4 colour) {
  engine::GameObject& enemy = engine::GameObject::create(std::move(name), &parent);
  enemy.setTag(std::string(tag));
  enemy.transform().setPosition(position);
  auto& body = enemy.addComponent<engine::CapsuleCollider>();
  body.radius = kBodyRadius;
  body.height = kBodyHeight;
  body.center = {0.0f, kBodyHeight * 0.5f, 0.0f};
  // The body is drawn by a child, which the walk, shoot and death clips move while the enemy's
  // own object is walked and turned by its behaviour.
  engine::GameObject& model = engine::GameObject::create(std::string(kModelName), &enemy);
  auto& look = model.addComponent<engine::MeshRenderer>();
  look.mesh = engine::Primitive::Capsule;
  look.size = {kBodyRadius * 2.0f, kBodyHeight, kBodyRadius * 2.0f};
  look.offset = body.center;
  look.color = colour;
  enemy.addComponent<minimap::MinimapMarker>().kind = minimap::MarkerKind::Enemy;
  addEnemyDamage(enemy);
  return enemy;
}

shooter::EnemyHealth& addEnemyDamage(engine::GameObject& enemy) {
  // The game's subclass: the kit's damage component with the death hook (coins, kills, effects).
  auto& damage = enemy.addComponent<game::EnemyDamage>();
  damage.Enemy = &enemy;
  return damage;
}

}  // namespace content
