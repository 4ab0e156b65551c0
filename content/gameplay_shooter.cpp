#include "content/gameplay_shooter.h"

#include <array>
#include <string>
#include <string_view>

#include "content/gameplay_actors.h"
#include "content/gameplay_pickups.h"
#include "content/gameplay_scene.h"
#include "engine/anim/animation.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/built_in_sounds.h"
#include "engine/core/event.h"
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
#include "game/play/pickup_score.h"
#include "game/progress/keys.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_view.h"
#include "kits/shooter/effect.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/enemy_clips.h"
#include "kits/shooter/grenade.h"
#include "kits/shooter/health_bar.h"
#include "kits/shooter/input_names.h"
#include "kits/shooter/nav_grid.h"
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

// The weapon a rifle lying in a level hands over, and the one a fallen enemy drops.
constexpr std::string_view kFloorWeapon = "Ak47";
constexpr std::string_view kDroppedByEnemies = "Mp5";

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
constexpr std::string_view kCoinClip = "coin";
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

GameObject* findBelow(GameObject& root, std::string_view name) {
  for (GameObject* child : root.children()) {
    if (child->name() == name) return child;
    if (GameObject* found = findBelow(*child, name)) return found;
  }
  return nullptr;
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

// Plays `source` whenever `event` is raised, for as long as the source exists.
void playOn(engine::Event& event, engine::AudioSource& source) {
  event.add([ref = engine::Ref<engine::AudioSource>(&source)] {
    if (engine::AudioSource* s = ref.get()) s->play();
  });
}

// The pickup sound plays from the player, who stays when the pickup leaves the scene.
void soundOnPickup(shooter::WeaponPickup& pickup, GameObject& player) {
  auto* source = player.getComponent<engine::AudioSource>();
  if (!source) {
    source = &player.addComponent<engine::AudioSource>();
    source->setClip(engine::AudioClips::get(kPickupClip));
  }
  playOn(pickup.onPickedUp, *source);
}

// The chime of a coin taken: a source of its own on the player, so it never cuts off the weapon
// pick-up sound.
void soundOnCoin(game::PickupScore& coin, GameObject& player) {
  GameObject* holder = player.child("CoinSound");
  if (!holder) {
    holder = &GameObject::create("CoinSound", &player);
    holder->addComponent<engine::AudioSource>().setClip(engine::AudioClips::get(kCoinClip));
  }
  playOn(coin.onTaken, *holder->getComponent<engine::AudioSource>());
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

void buildHands(GamePlayScene& s) {
  GameObject& player = *s.player;
  GameObject* eyes = player.child("PlayerCamera");
  // The weapons follow the view up and down, so they hang from the camera.
  if (GameObject* holder = findBelow(player, "Weapons"); holder && eyes) {
    holder->setParent(eyes, false);
    holder->transform().setLocalPosition(kHoldPosition);
    holder->transform().setLocalRotation(glm::quat(1, 0, 0, 0));
    for (const GunLook& look : kGunLooks)
      if (GameObject* go = holder->child(game::weaponInfo(look.id).field)) dressWeapon(*go, look);
  }
  auto& shooting = player.addComponent<shooter::PlayerShooting>();
  shooting.weaponControls = s.btnWeapon;
  shooting.hands = findBelow(player, "Weapons");
  shooting.grenadeTemplate = &makeGrenadeTemplate();
  shooting.impact = &makeImpact();
  // Kept under a hidden holder; its copies come out shown.
  GameObject& dropped =
      makeWeaponPickup(hiddenTemplate("DroppedWeapons"), "DroppedWeapon", glm::vec3(0.0f));
  soundOnPickup(dropped.addComponent<shooter::WeaponPickup>(), player);
  shooting.droppedTemplate = &dropped;
}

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
  GameObject* bar = hud.child("HealthBar");
  if (!bar) {
    bar = &image(hud, "HealthBar", Anchor::Top, {0, -96}, {360, 30}, kHealthBack);
    uiImage(image(*bar, "Fill", Anchor::Stretch, {0, 0}, {-6, -6}, kHealthFill));
  }
  if (GameObject* fill = bar->child("Fill")) {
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

// ---- the levels ------------------------------------------------------------------------------

void buildGrid(const GamePlayLevel& level) {
  const LevelFile& file = *level.file;
  auto& grid = level.root->addComponent<shooter::NavGrid>();
  // Map row 0 is the north edge, the grid's last row.
  grid.resize(file.width, file.height, file.cell, glm::vec3(0.0f));
  for (int row = 0; row < file.height; ++row)
    for (int column = 0; column < file.width; ++column)
      grid.setWalkable({column, file.height - 1 - row},
                       tileInfo(file.tileAt(column, row)).walkable);
}

// The enemy's clips (it falls when killed), and unless it is a practice target, its weapon and
// its behaviour.
void armEnemy(GameObject& enemy, GameObject& player, bool target) {
  GameObject* model = enemy.child(kModelName);
  if (!model) return;
  auto& animation = enemy.addComponent<engine::Animation>();
  shooter::EnemyClips::addTo(animation, std::string(kModelName));
  if (target) return;
  meshObject(*model, "Gun", engine::Primitive::Box, {0.08f, 0.1f, 0.6f}, {0.3f, 1.2f, 0.35f},
             kGunMetal);
  GameObject& flash = meshObject(*model, "MuzzleFlash", engine::Primitive::Sphere, glm::vec3(0.18f),
                                 {0.3f, 1.22f, 0.72f}, kFlashColour, true);
  auto& ai = enemy.addComponent<shooter::EnemyAI>();
  ai.target = &player;
  ai.muzzleFlash = &flash;
}

void buildLevel(GamePlayLevel& level, GameObject& player) {
  buildGrid(level);
  // The training level's enemies are the targets its tips send the player to shoot at.
  const bool training = !level.file->tutorial.empty();
  for (GameObject* e : level.enemies) armEnemy(*e, player, training);
  for (GameObject* e : level.soldiers) armEnemy(*e, player, training);

  // Rifles lying on the floor, and the weapon an enemy leaves where it falls.
  if (GameObject* pickups = level.root->child("Pickups"))
    for (GameObject* p : pickups->children()) {
      if (p->name() == "Weapon") {
        auto& pickup = p->addComponent<shooter::WeaponPickup>();
        pickup.weaponName = kFloorWeapon;
        soundOnPickup(pickup, player);
      }
      if (auto* coin = p->getComponent<game::PickupScore>()) soundOnCoin(*coin, player);
    }
  if (!level.templates) return;
  if (GameObject* gun = level.templates->child("PickupGun")) {
    auto& pickup = gun->addComponent<shooter::WeaponPickup>();
    pickup.weaponName = kDroppedByEnemies;
    soundOnPickup(pickup, player);
  }
  // The bomb's blast template stays in play (far below the level), so its source was switched
  // on before it learnt to play on waking: only the copy the bomb leaves plays the bang.
  if (GameObject* blast = level.templates->child("explosion")) {
    auto& bang = blast->addComponent<engine::AudioSource>();
    bang.setClip(engine::AudioClips::get(kExplosionClip));
    bang.setPlayOnAwake(true);
  }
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
  engine::addBuiltInSounds();
  buildHands(s);
  buildHud(s);
  buildDesktopKeys(s);
  for (GamePlayLevel& level : s.levels) buildLevel(level, *s.player);
}

}  // namespace content
