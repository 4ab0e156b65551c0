#include "content/play/enemy_builder.h"

#include <string>

#include "content/level_file.h"
#include "content/play/soldier_body.h"
#include "engine/anim/animation.h"
#include "engine/physics/capsule_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/play/enemy_damage.h"
#include "game/play/mission.h"
#include "game/play/mission_ai.h"
#include "game/play/tags.h"
#include "kits/minimap/minimap_marker.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_clips.h"

namespace content {

namespace {

using engine::GameObject;

constexpr float kBodyRadius = 0.4f;
constexpr float kBodyHeight = 1.8f;
constexpr glm::vec4 kFlashColour{1.0f, 0.85f, 0.35f, 1.0f};

// A shadowless primitive: the enemy's gun and its muzzle flash.
GameObject& meshObject(GameObject& parent, std::string name, engine::Primitive mesh, glm::vec3 size,
                       glm::vec3 at, glm::vec4 colour, bool emissive = false) {
  GameObject& o = GameObject::create(std::move(name), &parent);
  o.transform().setLocalPosition(at);
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.color = colour;
  r.emissive = emissive;
  r.castShadows = false;
  return o;
}

// The body rays hit, and the model child that draws it: the walk, shoot and death clips move the
// model while the enemy's own object is walked and turned by its behaviour; the figure's own
// clips move its limbs.
GameObject& buildBody(GameObject& enemy, SoldierOutfit outfit) {
  auto& body = enemy.addComponent<engine::CapsuleCollider>();
  body.radius = kBodyRadius;
  body.height = kBodyHeight;
  body.center = {0.0f, kBodyHeight * 0.5f, 0.0f};
  GameObject& model = GameObject::create(std::string(kModelName), &enemy);
  buildSoldierBody(model, outfit);
  return model;
}

// The game's damage component: the kit's with the death hook (coins, kills, effects).
game::EnemyDamage& buildDamage(GameObject& enemy, const PlayContext& play,
                               const LevelContext& level) {
  auto& damage = enemy.addComponent<game::EnemyDamage>();
  damage.Enemy = &enemy;
  damage.scoreobjects = play.rewardPrompts;
  damage.textScore = play.coinDisplay;
  damage.fXSmoke = level.smoke;
  damage.PickupGun = level.droppedGun;
  return damage;
}

// Its weapon in hand and the behaviour that walks it about and shoots at the player.
void arm(GameObject& enemy, GameObject& model, GameObject& player) {
  GameObject* gun = model.child("Torso/Gun");
  GameObject& flash = meshObject(gun ? *gun : model, "MuzzleFlash", engine::Primitive::Sphere,
                                 glm::vec3(0.18f), gun ? kGunMuzzle : glm::vec3(0.3f, 1.22f, 0.72f),
                                 kFlashColour, true);
  auto& ai = enemy.addComponent<shooter::EnemyAI>();
  ai.target = &player;
  ai.muzzleFlash = &flash;
}

}  // namespace

Enemy buildEnemy(const PlayContext& play, const LevelContext& level, GameObject& parent,
                 EnemyKind kind, glm::vec3 position) {
  const bool soldier = kind == EnemyKind::Soldier;
  GameObject& enemy = GameObject::create(soldier ? "Soldier" : "Enemy", &parent);
  enemy.setTag(std::string(soldier ? game::kSoldierTag : game::kEnemyTag));
  enemy.transform().setPosition(position);
  GameObject& model = buildBody(enemy, soldier ? SoldierOutfit::Soldier : SoldierOutfit::Fighter);
  enemy.addComponent<minimap::MinimapMarker>().kind = minimap::MarkerKind::Enemy;
  game::EnemyDamage& damage = buildDamage(enemy, play, level);

  // It falls when killed; the tutorial level's enemies are targets that neither move nor shoot.
  shooter::EnemyClips::addTo(enemy.addComponent<engine::Animation>(), std::string(kModelName));
  if (!level.training) arm(enemy, model, *play.player);

  // The kit raises a death once, so every counted soldier reaches MissionDone() exactly once.
  if (soldier && game::killsSoldiers(level.file->mission) && level.mission)
    damage.onDeath.bind(*level.mission, "MissionDone");
  return {&enemy, &model, &damage};
}

}  // namespace content
