#include "content/play/player_hands.h"

#include <array>
#include <string>
#include <string_view>

#include "content/gameplay_scene.h"
#include "content/play/pickup_builder.h"
#include "content/play/weapon_models.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_ears.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "game/frontend/weapon_table.h"
#include "kits/shooter/effect.h"
#include "kits/shooter/grenade.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/player_shooting.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/shooter/weapon_pickup.h"

namespace content {

namespace {

using engine::GameObject;

// Where the held weapon sits in front of the eyes: low on the right, pointing ahead.
constexpr glm::vec3 kHoldPosition{0.2f, -0.2f, 0.46f};
constexpr glm::vec4 kFlashColour{1.0f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kImpactColour{1.0f, 0.95f, 0.7f, 1.0f};
constexpr glm::vec4 kBlastColour{1.0f, 0.55f, 0.12f, 0.9f};
constexpr glm::vec4 kGrenadeColour{0.22f, 0.30f, 0.16f, 1.0f};
// How each weapon looks, sounds and kicks in the hand: the colour of its furniture (stock, grip,
// handguard), the clip of its shot, how far a shot throws the model back (units) and up
// (degrees), and how far it kicks the view: degrees up per shot and at most this much to either
// side (a rifle held on burst climbs a little; the shotgun and the sniper jump); one row per
// weapon of the weapon table. The model itself is built by buildWeaponModel.
struct GunLook {
  game::WeaponId id;
  glm::vec4 colour;
  std::string_view shot;
  float kickBack;
  float kickPitch;
  float recoilUp;
  float recoilSide;
};
constexpr std::array<GunLook, 6> kGunLooks{{
    {game::WeaponId::Pistol, {0.18f, 0.18f, 0.20f, 1.0f}, "shot_pistol", 0.035f, 9.0f, 1.6f, 0.5f},
    {game::WeaponId::Ak47, {0.45f, 0.28f, 0.14f, 1.0f}, "shot_ak47", 0.04f, 5.0f, 0.9f, 0.45f},
    {game::WeaponId::Mp5, {0.20f, 0.21f, 0.24f, 1.0f}, "shot_mp5", 0.025f, 3.0f, 0.55f, 0.35f},
    {game::WeaponId::ShotGun,
     {0.38f, 0.22f, 0.12f, 1.0f},
     "shot_shotgun",
     0.08f,
     12.0f,
     3.5f,
     0.8f},
    {game::WeaponId::M416, {0.30f, 0.30f, 0.24f, 1.0f}, "shot_m416", 0.035f, 4.0f, 0.7f, 0.3f},
    {game::WeaponId::Sniper, {0.16f, 0.24f, 0.18f, 1.0f}, "shot_sniper", 0.09f, 10.0f, 4.5f, 0.6f},
}};
constexpr std::string_view kExplosionClip = "explosion";
constexpr std::string_view kPickupClip = "pickup";
// The player's feedback sounds (content/game_sounds.cpp).
constexpr std::string_view kReloadClip = "reload";
constexpr std::string_view kHitClip = "hit";
constexpr std::string_view kKillClip = "kill";
constexpr std::string_view kEmptyClip = "empty";
constexpr std::string_view kHurtClip = "hurt";
constexpr std::string_view kFootstepClip = "footstep";
static_assert(kGunLooks.size() == game::kWeapons.size(), "one look per weapon of the table");

// A shadowless primitive: the small parts of guns and effects.
void addMesh(GameObject& o, engine::Primitive mesh, glm::vec3 size, glm::vec4 colour,
             bool emissive) {
  auto& r = o.addComponent<engine::MeshRenderer>();
  r.mesh = mesh;
  r.size = size;
  r.color = colour;
  r.emissive = emissive;
  r.castShadows = false;
}

GameObject& meshObject(GameObject& parent, std::string name, engine::Primitive mesh, glm::vec3 size,
                       glm::vec3 at, glm::vec4 colour, bool emissive = false) {
  GameObject& o = GameObject::create(std::move(name), &parent);
  o.transform().setLocalPosition(at);
  addMesh(o, mesh, size, colour, emissive);
  return o;
}

// A hidden template at scene level: copies are shown when they are used.
GameObject& hiddenTemplate(std::string name) {
  GameObject& o = GameObject::create(std::move(name));
  o.setActive(false);
  return o;
}

// ---- the player's hands ----------------------------------------------------------------------

void dressWeapon(GameObject& go, const GunLook& look) {
  auto* weapon = go.getComponent<shooter::Weapon>();
  if (!weapon) return;
  GameObject& model = GameObject::create("Model", &go);
  const WeaponModel built = buildWeaponModel(model, look.id, look.colour);
  const glm::vec3 muzzle = built.muzzle;
  GameObject& flash = meshObject(go, "MuzzleFlash", engine::Primitive::Sphere, glm::vec3(0.09f),
                                 muzzle + glm::vec3(0.0f, 0.0f, 0.04f), kFlashColour, true);
  flash.setActive(false);
  weapon->muzzleFlash = &flash;
  weapon->shotClip = engine::AudioClips::get(look.shot);
  weapon->reloadClip = engine::AudioClips::get(kReloadClip);
  weapon->recoilUp = look.recoilUp;
  weapon->recoilSide = look.recoilSide;
  go.addComponent<engine::AudioSource>().setClip(weapon->shotClip);
  // Heavier guns kick harder.
  auto& motion = go.addComponent<WeaponMotion>();
  motion.model = &model;
  motion.magazine = built.magazine;
  motion.kickBack = look.kickBack;
  motion.kickPitch = look.kickPitch;
}

GameObject& makeImpact() {
  GameObject& impact = hiddenTemplate("Impact");
  addMesh(impact, engine::Primitive::Sphere, glm::vec3(0.14f), kImpactColour, true);
  auto& effect = impact.addComponent<shooter::Effect>();
  effect.seconds = 0.12f;
  effect.growTo = 1.8f;
  effect.destroyWhenDone = false;  // one marker, shown again at every strike
  return impact;
}

GameObject& makeGrenadeTemplate() {
  GameObject& blast = hiddenTemplate("GrenadeBlast");
  addMesh(blast, engine::Primitive::Sphere, glm::vec3(1.0f), kBlastColour, true);
  auto& grow = blast.addComponent<shooter::Effect>();
  grow.seconds = 0.6f;
  grow.growTo = 9.0f;

  GameObject& grenade = hiddenTemplate("Grenade");
  auto& look = grenade.addComponent<engine::MeshRenderer>();
  look.mesh = engine::Primitive::Sphere;
  look.size = glm::vec3(0.22f);
  look.color = kGrenadeColour;
  grenade.addComponent<engine::SphereCollider>().radius = 0.11f;
  auto& body = grenade.addComponent<engine::Rigidbody>();
  body.mass = 0.4f;
  body.drag = 0.4f;
  auto& fuse = grenade.addComponent<shooter::Grenade>();
  fuse.explosion = &blast;
  fuse.explosionClip = engine::AudioClips::get(kExplosionClip);
  return grenade;
}

}  // namespace

engine::AudioSource& buildPlayerHands(GamePlayScene& s) {
  GameObject& player = *s.player;
  // The weapons follow the view up and down, so they hang from the camera.
  if (GameObject* holder = s.weapons.holder; holder && s.eyes) {
    holder->setParent(s.eyes, false);
    holder->transform().setLocalPosition(kHoldPosition);
    holder->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    for (const GunLook& look : kGunLooks)
      for (std::size_t i = 0; i < game::kWeapons.size(); ++i)
        if (game::kWeapons[i].id == look.id && s.weapons.objects[i])
          dressWeapon(*s.weapons.objects[i], look);
  }
  auto& shooting = player.addComponent<shooter::PlayerShooting>();
  shooting.hitClip = engine::AudioClips::get(kHitClip);
  shooting.killClip = engine::AudioClips::get(kKillClip);
  shooting.emptyClip = engine::AudioClips::get(kEmptyClip);
  if (auto* body = player.getComponent<shooter::PlayerBody>()) {
    body->hurtClip = engine::AudioClips::get(kHurtClip);
    body->footstepClip = engine::AudioClips::get(kFootstepClip);
  }
  // The player hears from the view: enemies' shots and blasts come from their side of it.
  if (s.eyes) s.eyes->addComponent<engine::AudioEars>();
  shooting.weaponControls = s.btnWeapon;
  shooting.hands = s.weapons.holder;
  shooting.grenadeTemplate = &makeGrenadeTemplate();
  shooting.impact = &makeImpact();
  // Kept under a hidden holder; its copies come out shown.
  GameObject& dropped =
      weaponOnTheFloor(hiddenTemplate("DroppedWeapons"), "DroppedWeapon", glm::vec3(0.0f));
  auto& pickup = dropped.addComponent<shooter::WeaponPickup>();
  // The pick-up sound plays from the player, who stays when the pickup leaves the scene.
  auto& sound = player.addComponent<engine::AudioSource>();
  sound.setClip(engine::AudioClips::get(kPickupClip));
  playOn(pickup.onPickedUp, sound);
  shooting.droppedTemplate = &dropped;
  return sound;
}

}  // namespace content
