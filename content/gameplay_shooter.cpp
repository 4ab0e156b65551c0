#include "content/gameplay_shooter.h"

#include <array>
#include <string>
#include <string_view>

#include "content/gameplay_scene.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/gamepad.h"
#include "engine/input/key_code.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "game/play/aim_assist.h"
#include "game/play/aim_look.h"
#include "game/play/game_manager.h"
#include "game/progress/keys.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_view.h"
#include "kits/shooter/health_bar.h"
#include "kits/shooter/input_names.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/player_shooting.h"
#include "kits/shooter/shooter_hud.h"
#include "kits/touch/input_action.h"
#include "kits/touch/key_map.h"

namespace content {

namespace {

using engine::GameObject;
using engine::KeyCode;
using namespace engine::ui::layout;
namespace si = shooter::input;

constexpr glm::vec4 kDamageColour{0.75f, 0.0f, 0.0f, 0.0f};
constexpr glm::vec4 kTextColour{1.0f, 1.0f, 1.0f, 0.95f};
constexpr glm::vec4 kHealthBack{0.10f, 0.10f, 0.10f, 0.70f};
constexpr glm::vec4 kHealthFill{0.25f, 0.85f, 0.30f, 0.95f};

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
// The gamepad's buttons for the same actions, kept with the keys for the same reason: the
// triggers fire and zoom, the face buttons jump, crouch, reload and change weapon, the shoulders
// run and throw, and the stick clicks pick up and drop (the d-pad is the HUD's focus).
struct PadBinding {
  std::string_view button;
  engine::PadButton pad;
};
constexpr std::array<PadBinding, 7> kWeaponPad{{
    {si::kFire, engine::PadButton::RightTrigger},
    {si::kZoom, engine::PadButton::LeftTrigger},
    {si::kChangeWeapon, engine::PadButton::Y},
    {si::kReload, engine::PadButton::X},
    {si::kGrenade, engine::PadButton::RightShoulder},
    {si::kPickUp, engine::PadButton::LeftStick},
    {si::kDrop, engine::PadButton::RightStick},
}};
constexpr std::array<PadBinding, 3> kBodyPad{{
    {si::kJump, engine::PadButton::A},
    {si::kCrouch, engine::PadButton::B},
    {si::kRun, engine::PadButton::LeftShoulder},
}};
constexpr std::string_view kPauseButton = "Pause";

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

  // The look uses the aiming sensitivity while this player's view is zoomed in.
  hud.addComponent<game::AimLook>().shooting = shooting;
  // On a touch screen the look slows near an enemy and a shot is nudged towards it.
  auto& assist = hud.addComponent<game::AimAssist>();
  assist.player = character;
  assist.shooting = shooting;
  assist.view = s.eyes;
  shooting->onAim.bind(assist, "AimNudge");
  auto& display = hud.addComponent<shooter::ShooterHud>();
  display.player = character;
  display.shooting = shooting;
  GameObject& flash = image(hud, "DamageFlash", Anchor::Stretch, {0, 0}, {0, 0}, kDamageColour);
  display.damageFlash = &uiImage(flash);
  // A dot with four ticks round it that open with the weapon's spread: 8 px out at rest, so the
  // crosshair spans at least 24 px of the 1280x720 layout (and scales with it).
  GameObject& crosshair = image(hud, "Crosshair", Anchor::Center, {0, 0}, {4, 4}, glm::vec4(1.0f));
  display.crosshair = &uiImage(crosshair);
  constexpr std::array<glm::vec2, 4> kTickSizes{{{2, 8}, {2, 8}, {8, 2}, {8, 2}}};
  for (std::size_t i = 0; i < kTickSizes.size(); ++i)
    display.crosshairTicks[i] =
        &uiImage(image(crosshair, "Tick" + std::to_string(i), Anchor::Center, {0, 0}, kTickSizes[i],
                       glm::vec4(1.0f)));
  display.crosshairGap = 8.0f;
  // Round the crosshair, the arcs that point where the player was hurt from: rows of dots, the
  // middle ones larger (squares this small are drawn round).
  GameObject& arcs = group(hud, "DamageArcs", Anchor::Center, {0, 0}, {0, 0});
  constexpr std::array<float, shooter::ShooterHud::kArcDots> kDotSizes{10, 13, 16, 13, 10};
  for (std::size_t a = 0; a < shooter::ShooterHud::kDamageArcs; ++a) {
    for (std::size_t d = 0; d < kDotSizes.size(); ++d) {
      engine::Image& dot =
          uiImage(image(arcs, "Arc" + std::to_string(a) + "Dot" + std::to_string(d), Anchor::Center,
                        {0, 0}, glm::vec2(kDotSizes[d]), display.damageArcColour));
      dot.setEnabled(false);  // shown by a hurt
      display.damageArcs[a][d] = &dot;
    }
  }
  display.damageArcRadius = 150.0f;
  // The ammo and grenade counts go with the weapon controls: an unarmed mission shows neither.
  // Top right, under the mission key and left of SWAP: SWAP rises towards them when a banner
  // takes the top of the screen, and the left column holds the statistics board.
  GameObject& counters = s.btnWeapon ? *s.btnWeapon : hud;
  auto text = [&](std::string name, glm::vec2 at, int size) {
    engine::Text& t = *label(counters, std::move(name), Anchor::TopRight, at, {220, 44}, "", size)
                           .getComponent<engine::Text>();
    t.setColor(kTextColour);
    t.setAlignment(engine::TextAlignment::Right);
    return &t;
  };
  display.ammoText = text("txtAmmo", {-200, -128}, 32);
  display.grenadeText = text("txtGrenades", {-200, -172}, 26);

  // The health bar the tutorial points at, filled by the kit from the player's hit points.
  GameObject* bar = s.healthBar;
  GameObject* fill = s.healthFill;
  if (!bar) {
    bar = &image(hud, "HealthBar", Anchor::Top, {0, -176}, {360, 44}, kHealthBack);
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
  for (const PadBinding& p : kBodyPad) body.bindPad(p.button, p.pad);
  GameObject& weaponGroup = s.btnWeapon ? *s.btnWeapon : *s.pnGamePlay;
  auto& weapons = weaponGroup.addComponent<touch::KeyMap>();
  for (const KeyBinding& k : kWeaponKeys) weapons.bind(k.button, k.key);
  for (const PadBinding& p : kWeaponPad) weapons.bindPad(p.button, p.pad);
  weapons.freeAreaClickButton = std::string(si::kFire);

  // Escape (or the pad's Start) pauses the game and resumes it; its key stays bound while the
  // pause panel is up.
  auto& pauseKey = GameObject::create("DesktopKeys").addComponent<touch::KeyMap>();
  pauseKey.bind(kPauseButton, KeyCode::Escape);
  pauseKey.bindPad(kPauseButton, engine::PadButton::Start);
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

void buildShooter(GamePlayScene& s) {
  buildHud(s);
  buildDesktopKeys(s);
}

}  // namespace content
