#include "content/gameplay_shooter.h"

#include <array>
#include <string>
#include <string_view>

#include "content/gameplay_scene.h"
#include "content/play/pickup_builder.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/key_code.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/frontend/weapon_table.h"
#include "game/play/game_manager.h"
#include "game/progress/keys.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_view.h"
#include "kits/shooter/effect.h"
#include "kits/shooter/grenade.h"
#include "kits/shooter/health_bar.h"
#include "kits/shooter/input_names.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/player_shooting.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/shooter/weapon_pickup.h"
#include "kits/touch/input_action.h"
#include "kits/touch/key_map.h"
#include "kits/touch/look_sensitivity.h"

namespace content {

namespace {

using engine::GameObject;
using engine::KeyCode;
using namespace engine::ui::layout;
namespace si = shooter::input;

// Where the held weapon sits in front of the eyes: low on the right, pointing ahead.
constexpr glm::vec3 kHoldPosition{0.2f, -0.2f, 0.46f};
constexpr glm::vec4 kGunMetal{0.13f, 0.14f, 0.16f, 1.0f};
constexpr glm::vec4 kFlashColour{1.0f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 kImpactColour{1.0f, 0.95f, 0.7f, 1.0f};
constexpr glm::vec4 kBlastColour{1.0f, 0.55f, 0.12f, 0.9f};
constexpr glm::vec4 kGrenadeColour{0.22f, 0.30f, 0.16f, 1.0f};
constexpr glm::vec4 kDamageColour{0.75f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kTextColour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr glm::vec4 kHealthBack{0.10f, 0.10f, 0.10f, 0.70f};
constexpr glm::vec4 kHealthFill{0.25f, 0.85f, 0.30f, 0.95f};
constexpr glm::vec4 kRowColour{0.25f, 0.28f, 0.33f, 1.0f};

// How each weapon looks and sounds in the hand: the barrel's length and thickness, the stock's
// colour and the clip of its shot, one row per weapon of the weapon table.
struct GunLook {
  game::WeaponId id;
  float length;
  float thickness;
  glm::vec4 colour;
  std::string_view shot;
};
constexpr std::array<GunLook, 6> kGunLooks{{
    {game::WeaponId::Pistol, 0.20f, 0.032f, {0.18f, 0.18f, 0.20f, 1.0f}, "shot_pistol"},
    {game::WeaponId::Ak47, 0.55f, 0.036f, {0.45f, 0.28f, 0.14f, 1.0f}, "shot_ak47"},
    {game::WeaponId::Mp5, 0.40f, 0.036f, {0.20f, 0.21f, 0.24f, 1.0f}, "shot_mp5"},
    {game::WeaponId::ShotGun, 0.60f, 0.05f, {0.38f, 0.22f, 0.12f, 1.0f}, "shot_shotgun"},
    {game::WeaponId::M416, 0.52f, 0.036f, {0.30f, 0.30f, 0.24f, 1.0f}, "shot_m416"},
    {game::WeaponId::Sniper, 0.75f, 0.03f, {0.16f, 0.24f, 0.18f, 1.0f}, "shot_sniper"},
}};
constexpr std::string_view kExplosionClip = "explosion";
constexpr std::string_view kPickupClip = "pickup";
static_assert(kGunLooks.size() == game::kWeapons.size(), "one look per weapon of the table");

// The desktop's keys for the ten actions (the mouse's left button in the view fires).
struct KeyBinding {
  std::string_view button;
  KeyCode key;
};
// The keys that work a weapon sit with the weapon controls, so they stop where those are hidden;
// the body's keys sit with the whole in-play interface.
constexpr std::array<KeyBinding, 7> kWeaponKeys{{
    {si::kZoom, KeyCode::Z},
    {si::kChangeWeapon, KeyCode::Q},
    {si::kPickUp, KeyCode::E},
    {si::kDrop, KeyCode::X},
    {si::kReload, KeyCode::R},
    {si::kGrenade, KeyCode::G},
    {si::kFire, KeyCode::F},
}};
constexpr std::array<KeyBinding, 5> kBodyKeys{{
    {si::kJump, KeyCode::Space},
    {si::kRun, KeyCode::LeftShift},
    {si::kRun, KeyCode::RightShift},
    {si::kCrouch, KeyCode::C},
    {si::kCrouch, KeyCode::LeftControl},
}};
constexpr std::string_view kPauseButton = "Pause";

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
  meshObject(model, "Body", engine::Primitive::Box, {0.05f, 0.08f, look.length * 0.55f},
             {0, 0, look.length * 0.1f}, look.colour);
  meshObject(model, "Barrel", engine::Primitive::Cylinder,
             {look.thickness, look.length, look.thickness}, {0, 0.03f, look.length * 0.5f},
             kGunMetal)
      .transform()
      .setLocalRotation(engine::Transform::fromEuler({90, 0, 0}));
  meshObject(model, "Grip", engine::Primitive::Box, {0.04f, 0.1f, 0.05f}, {0, -0.08f, 0},
             look.colour);
  GameObject& flash = meshObject(go, "MuzzleFlash", engine::Primitive::Sphere, glm::vec3(0.09f),
                                 {0, 0.03f, look.length + 0.05f}, kFlashColour, true);
  flash.setActive(false);
  weapon->muzzleFlash = &flash;
  weapon->shotClip = engine::AudioClips::get(look.shot);
  go.addComponent<engine::AudioSource>().setClip(weapon->shotClip);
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

namespace {

// ---- heads-up display ------------------------------------------------------------------------

engine::Image& uiImage(GameObject& o) {
  engine::Image& img = *o.getComponent<engine::Image>();
  img.setRaycastTarget(false);
  return img;
}

void buildHud(GamePlayScene& s) {
  GameObject& hud = *s.pnGamePlay;
  auto* character = s.player->getComponent<shooter::PlayerBody>();
  auto* shooting = s.player->getComponent<shooter::PlayerShooting>();

  auto& display = hud.addComponent<shooter::ShooterHud>();
  display.player = character;
  display.shooting = shooting;
  GameObject& flash = image(hud, "DamageFlash", Anchor::Stretch, {0, 0}, {0, 0}, kDamageColour);
  display.damageFlash = &uiImage(flash);
  display.crosshair =
      &uiImage(image(hud, "Crosshair", Anchor::Center, {0, 0}, {10, 10}, glm::vec4(1.0f)));
  auto text = [&](std::string name, glm::vec2 at, int size) {
    engine::Text& t = *label(hud, std::move(name), Anchor::TopRight, at, {220, 44}, "", size)
                           .getComponent<engine::Text>();
    t.setColor(kTextColour);
    t.setAlignment(engine::TextAlignment::Right);
    return &t;
  };
  display.ammoText = text("txtAmmo", {-24, -128}, 32);
  display.grenadeText = text("txtGrenades", {-24, -172}, 26);

  // The health bar the tutorial points at, filled by the kit from the player's hit points.
  GameObject* bar = s.healthBar;
  GameObject* fill = s.healthFill;
  if (!bar) {
    bar = &image(hud, "HealthBar", Anchor::Top, {0, -96}, {360, 30}, kHealthBack);
    fill = &image(*bar, "Fill", Anchor::Stretch, {0, 0}, {-6, -6}, kHealthFill);
    uiImage(*fill);
  }
  if (fill) {
    auto& health = bar->addComponent<shooter::HealthBar>();
    health.player = character;
    health.fill = fill->getComponent<engine::Image>();
  }
  // The radar's blips.
  for (GameObject* child : hud.children())
    if (child->getComponent<minimap::Minimap>()) child->addComponent<minimap::MinimapView>();
}

// ---- desktop keys ----------------------------------------------------------------------------

void buildDesktopKeys(GamePlayScene& s) {
  // The actions' keys live with the in-play interface, so they stop with it (paused, level over),
  // and those of the weapons with the weapon controls (a mission without weapons).
  auto& body = s.pnGamePlay->addComponent<touch::KeyMap>();
  for (const KeyBinding& k : kBodyKeys) body.bind(k.button, k.key);
  GameObject& weaponGroup = s.btnWeapon ? *s.btnWeapon : *s.pnGamePlay;
  auto& weapons = weaponGroup.addComponent<touch::KeyMap>();
  for (const KeyBinding& k : kWeaponKeys) weapons.bind(k.button, k.key);
  weapons.freeAreaClickButton = std::string(si::kFire);

  // Escape pauses the game and resumes it; its key stays bound while the pause panel is up.
  auto& pauseKey = GameObject::create("DesktopKeys").addComponent<touch::KeyMap>();
  pauseKey.bind(kPauseButton, KeyCode::Escape);
  auto& pause = s.pnGamePlay->addComponent<touch::InputAction>();
  pause.buttonName = std::string(kPauseButton);
  pause.onAction.bind(*s.gameManager, "btn_pause");
  auto& resume = s.pnPause->addComponent<touch::InputAction>();
  resume.buttonName = std::string(kPauseButton);
  resume.onAction.bind(*s.gameManager, "btn_resume");
}

}  // namespace

engine::AudioClipPtr musicPad(std::string_view name, float seconds, float fade, float gain) {
  engine::AudioClip::Synth pad;
  pad.waveform = engine::AudioClip::Waveform::Triangle;
  pad.frequency = 110.0f;
  pad.frequencyEnd = 146.8f;
  pad.attack = fade;
  pad.release = fade;
  pad.gain = gain;
  return engine::AudioClips::synthesize(name, seconds, pad);
}

void addLookSensitivityRow(GameObject& panel, glm::vec2 at) {
  auto& setting = GameObject::create("LookSensitivity").addComponent<touch::LookSensitivity>();
  setting.storeKey = std::string(game::kLookSensitivity);
  setting.defaultValue = game::kDefaultLookSensitivity;
  GameObject& row = group(panel, "LookSensitivityRow", Anchor::Center, at, {280, 72});
  onClick(button(row, "btnLookDown", Anchor::Left, {0, 0}, {88, 64}, "LOOK -", kRowColour), setting,
          "LookSensitivityDown");
  onClick(button(row, "btnLookUp", Anchor::Right, {0, 0}, {88, 64}, "LOOK +", kRowColour), setting,
          "LookSensitivityUp");
  setting.display =
      label(row, "txtLook", Anchor::Center, {0, 0}, {90, 64}, "", 28).getComponent<engine::Text>();
}

void buildShooter(GamePlayScene& s) {
  buildHud(s);
  buildDesktopKeys(s);
}

}  // namespace content
