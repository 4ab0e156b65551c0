#include "content/play/enemy_builder.h"

#include <string>
#include <vector>

#include "content/level_file.h"
#include "content/play/soldier_body.h"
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

// Each kind's own figure: a heavy is broader, and each kind wears its own outfit (a guard of a
// kill mission the soldiers' olive, any other guard the fighters' jacket).
struct KindLook {
  SoldierOutfit outfit;
  float radius;
};
KindLook lookOf(game::EnemyKind role, bool soldier) {
  switch (role) {
    case game::EnemyKind::Heavy:
      return {SoldierOutfit::Heavy, kBodyRadius * 1.25f};
    case game::EnemyKind::Marksman:
      return {SoldierOutfit::Marksman, kBodyRadius};
    case game::EnemyKind::Officer:
      return {SoldierOutfit::Officer, kBodyRadius * 1.1f};
    case game::EnemyKind::Guard:
      break;
  }
  return {soldier ? SoldierOutfit::Soldier : SoldierOutfit::Fighter, kBodyRadius};
}

// The body rays hit, and the model child that draws it: the walk, shoot and death clips move the
// model while the enemy's own object is walked and turned by its behaviour; the figure's own
// clips move its limbs.
struct Body {
  GameObject* model;
  SoldierBody figure;
};
Body buildBody(GameObject& enemy, const KindLook& kind) {
  auto& body = enemy.addComponent<engine::CapsuleCollider>();
  body.radius = kind.radius;
  body.height = kBodyHeight;
  body.center = {0.0f, kBodyHeight * 0.5f, 0.0f};
  GameObject& model = GameObject::create(std::string(kModelName), &enemy);
  return {&model, buildSoldierBody(model, kind.outfit)};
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

// Its weapon in hand and the behaviour that walks it about and shoots at the player, tuned for
// the difficulty in force; its tuner tunes it again whenever the difficulty changes in play.
void arm(GameObject& enemy, const SoldierBody& figure, GameObject& player, int levelNumber,
         game::EnemyKind role, const LevelContext& level) {
  GameObject& flash = meshObject(*figure.gun, "MuzzleFlash", engine::Primitive::Sphere,
                                 glm::vec3(0.18f), kGunMuzzle, kFlashColour, true);
  auto& ai = enemy.addComponent<shooter::EnemyAI>();
  ai.target = &player;
  ai.muzzleFlash = &flash;
  // Their rifles sound like the player's, fainter with the distance.
  ai.shotClip = engine::AudioClips::get("shot_ak47");
  ai.grenadeClip = engine::AudioClips::get("explosion");
  // Made now, so a fight's first shots add nothing to the scene.
  enemy.addComponent<engine::AudioSource>().setClip(ai.shotClip);
  auto& tuner = enemy.addComponent<game::EnemyTuner>();
  tuner.level = levelNumber;
  tuner.kind = role;
  if (level.file) tuner.overrides = level.file->enemyTuning;
  tuner.tuneFor(game::currentDifficulty());
}

}  // namespace

Enemy buildEnemy(const PlayContext& play, const LevelContext& level, GameObject& parent,
                 EnemyKind kind, glm::vec3 position, game::EnemyKind role, int levelNumber) {
  const bool soldier = kind == EnemyKind::Soldier;
  GameObject& enemy = GameObject::create(soldier ? "Soldier" : "Enemy", &parent);
  enemy.setTag(std::string(soldier ? game::kSoldierTag : game::kEnemyTag));
  enemy.transform().setPosition(position);
  const Body body = buildBody(enemy, lookOf(role, soldier));
  GameObject& model = *body.model;
  enemy.addComponent<minimap::MinimapMarker>().kind = minimap::MarkerKind::Enemy;
  game::EnemyDamage& damage = buildDamage(enemy, play, level);
  if (!level.training) {
    const std::vector<game::TuningOverride> none;
    damage.hitPoints = game::enemyTuning(levelNumber, role, game::currentDifficulty(),
                                         level.file ? level.file->enemyTuning : none)
                           .health;
  }

  // It falls when killed; the tutorial level's enemies are targets that neither move nor shoot.
  shooter::EnemyClips::addTo(enemy.addComponent<engine::Animation>(), std::string(kModelName));
  if (!level.training) arm(enemy, body.figure, *play.player, levelNumber, role, level);

  // The kit raises a death once, so every counted soldier reaches MissionDone() exactly once.
  if (soldier && game::killsSoldiers(level.file->mission) && level.mission)
    damage.onDeath.bind(*level.mission, "MissionDone");
  return {&enemy, &model, &damage};
}

}  // namespace content
