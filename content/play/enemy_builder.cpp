#include "content/play/enemy_builder.h"

#include <algorithm>
#include <string>

#include "content/level_file.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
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
constexpr glm::vec4 kEnemyColour{0.75f, 0.18f, 0.15f, 1.0f};
constexpr glm::vec4 kSoldierColour{0.35f, 0.42f, 0.22f, 1.0f};
constexpr glm::vec4 kGunMetal{0.13f, 0.14f, 0.16f, 1.0f};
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

// Each kind's own look: a heavy is broader and darker, a marksman wears grey, an officer a cap.
struct KindLook {
  glm::vec4 colour;
  float radius;
  bool cap;
};
KindLook lookOf(game::EnemyKind role, bool soldier) {
  switch (role) {
    case game::EnemyKind::Heavy:
      return {{0.45f, 0.1f, 0.09f, 1.0f}, kBodyRadius * 1.25f, false};
    case game::EnemyKind::Marksman:
      return {{0.42f, 0.44f, 0.40f, 1.0f}, kBodyRadius, false};
    case game::EnemyKind::Officer:
      return {{0.16f, 0.2f, 0.36f, 1.0f}, kBodyRadius * 1.1f, true};
    case game::EnemyKind::Guard:
      break;
  }
  return {soldier ? kSoldierColour : kEnemyColour, kBodyRadius, false};
}

// The body rays hit, and the model child that draws it: the walk, shoot and death clips move the
// model while the enemy's own object is walked and turned by its behaviour.
GameObject& buildBody(GameObject& enemy, const KindLook& kind) {
  auto& body = enemy.addComponent<engine::CapsuleCollider>();
  body.radius = kind.radius;
  body.height = kBodyHeight;
  body.center = {0.0f, kBodyHeight * 0.5f, 0.0f};
  GameObject& model = GameObject::create(std::string(kModelName), &enemy);
  auto& look = model.addComponent<engine::MeshRenderer>();
  look.mesh = engine::Primitive::Capsule;
  look.size = {kind.radius * 2.0f, kBodyHeight, kind.radius * 2.0f};
  look.offset = body.center;
  look.color = kind.colour;
  if (kind.cap)
    meshObject(model, "Cap", engine::Primitive::Box, {0.5f, 0.12f, 0.5f},
               {0.0f, kBodyHeight + 0.02f, 0.05f}, {0.1f, 0.1f, 0.14f, 1.0f});
  return model;
}

// The campaign's figures on the kit's behaviour.
void tune(shooter::EnemyAI& ai, const game::EnemyTuning& t) {
  ai.damage = t.damage;
  ai.hitChance = t.hitChance;
  ai.fireInterval = t.fireInterval;
  ai.reactionTime = t.reactionTime;
  ai.sightRange = t.sightRange;
  ai.attackRange = t.attackRange;
  ai.walkSpeed = t.walkSpeed;
  ai.strafeSpeed = t.strafeSpeed;
  ai.magazine = static_cast<int>(t.magazine);
  ai.reloadSeconds = t.reloadSeconds;
  ai.coverChance = t.coverChance;
  ai.grenadeChance = t.grenadeChance;
  ai.grenadeDamage = t.grenadeDamage;
  ai.flinchSeconds = 0.3f;
  ai.alertRadius = 10.0f;
  // A long-sighted enemy hears a shot from as far as it sees it.
  ai.gunshotHearing = std::max(ai.gunshotHearing, std::min(t.sightRange, 30.0f));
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
void arm(GameObject& enemy, GameObject& model, GameObject& player,
         const game::EnemyTuning& tuning) {
  meshObject(model, "Gun", engine::Primitive::Box, {0.08f, 0.1f, 0.6f}, {0.3f, 1.2f, 0.35f},
             kGunMetal);
  GameObject& flash = meshObject(model, "MuzzleFlash", engine::Primitive::Sphere, glm::vec3(0.18f),
                                 {0.3f, 1.22f, 0.72f}, kFlashColour, true);
  auto& ai = enemy.addComponent<shooter::EnemyAI>();
  ai.target = &player;
  ai.muzzleFlash = &flash;
  // Their rifles sound like the player's, fainter with the distance.
  ai.shotClip = engine::AudioClips::get("shot_ak47");
  // Made now, so a fight's first shots add nothing to the scene.
  enemy.addComponent<engine::AudioSource>().setClip(ai.shotClip);
  tune(ai, tuning);
}

}  // namespace

Enemy buildEnemy(const PlayContext& play, const LevelContext& level, GameObject& parent,
                 EnemyKind kind, glm::vec3 position, game::EnemyKind role,
                 const game::EnemyTuning& tuning) {
  const bool soldier = kind == EnemyKind::Soldier;
  GameObject& enemy = GameObject::create(soldier ? "Soldier" : "Enemy", &parent);
  enemy.setTag(std::string(soldier ? game::kSoldierTag : game::kEnemyTag));
  enemy.transform().setPosition(position);
  GameObject& model = buildBody(enemy, lookOf(role, soldier));
  enemy.addComponent<minimap::MinimapMarker>().kind = minimap::MarkerKind::Enemy;
  game::EnemyDamage& damage = buildDamage(enemy, play, level);
  if (!level.training) damage.hitPoints = tuning.health;

  // It falls when killed; the tutorial level's enemies are targets that neither move nor shoot.
  shooter::EnemyClips::addTo(enemy.addComponent<engine::Animation>(), std::string(kModelName));
  if (!level.training) arm(enemy, model, *play.player, tuning);

  // The kit raises a death once, so every counted soldier reaches MissionDone() exactly once.
  if (soldier && game::killsSoldiers(level.file->mission) && level.mission)
    damage.onDeath.bind(*level.mission, "MissionDone");
  return {&enemy, &model, &damage};
}

}  // namespace content
