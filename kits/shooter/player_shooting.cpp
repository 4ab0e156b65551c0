/*
 * Turns the player's buttons into weapon, zoom, grenade and drop actions, and turns each shot's
 * report into sounds, recoil and events. start() resolves the inventory, body, aim and camera that
 * the per-frame step relies on. Both update() and fireOnce() end in fire(), which leaves
 * ammunition and timing to Weapon::fire and adds feedback only when a round really left. The zoom
 * is a single flag, and applyZoom() derives the camera's field of view and the look speed from it
 * and the weapon in hand.
 */
#include "kits/shooter/player_shooting.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "kits/shooter/effect.h"
#include "kits/shooter/enemy_ai.h"
#include "kits/shooter/input_names.h"
#include "kits/shooter/player_body.h"
#include "kits/shooter/weapon_inventory.h"
#include "kits/shooter/weapon_pickup.h"

namespace shooter {

namespace {

// Thrown grenades leave the hand in front of the view, clear of the player's own body.
constexpr float kThrowReach = 0.9f;
// A dropped weapon lands this far in front of the feet, within reach of the pick-up button.
constexpr float kDropReach = 0.8f;

}  // namespace

PlayerShooting::PlayerShooting()
    : fireButton(input::kFire),
      zoomButton(input::kZoom),
      reloadButton(input::kReload),
      changeButton(input::kChangeWeapon),
      grenadeButton(input::kGrenade),
      dropButton(input::kDrop) {}

// Null while unarmed as well as without an inventory, so callers get the unarmed rule from one
// null test.
Weapon* PlayerShooting::weapon() const {
  const WeaponInventory* inv = inventory_.get();
  return inv && armed() ? inv->current() : nullptr;
}

void PlayerShooting::start() {
  inventory_ = getComponent<WeaponInventory>();
  character_ = getComponent<PlayerBody>();
  // References set in the scene win. The aim is settled first because the camera is looked up on
  // it.
  if (!aim)
    if (const PlayerBody* pc = character_.get()) aim = pc->view;
  if (!camera)
    if (engine::GameObject* a = aim.get()) camera = a->getComponent<engine::Camera>();
  // Leaving zoom restores this value, so it has to be read before applyZoom() first writes to the
  // camera.
  if (const engine::Camera* c = camera.get()) normalFieldOfView_ = c->fieldOfView;
  recoilState_ = recoilSeed ? recoilSeed : 1u;
}

bool PlayerShooting::armed() const {
  const engine::GameObject* controls = weaponControls.get();
  return !controls || controls->activeSelf();
}

void PlayerShooting::update() {
  const PlayerBody* pc = character_.get();
  if (pc && pc->isDead()) return;
  const bool isArmed = armed();
  if (engine::GameObject* h = hands.get(); h && h->activeSelf() != isArmed) h->setActive(isArmed);
  if (!isArmed) {
    zoomed_ = false;
    applyZoom();
    return;
  }
  // Tested after the armed check, so the hands still follow the weapon controls at zero delta
  // time.
  if (engine::Time::deltaTime() <= 0.0f) return;  // paused

  WeaponInventory* inv = inventory_.get();
  // Changing and dropping come before weapon() is read below, so reload and fire act on what is in
  // hand afterwards.
  if (inv && engine::Input::getButtonDown(changeButton) && inv->next() && zoomed_) applyZoom();
  if (engine::Input::getButtonDown(dropButton)) drop();
  if (engine::Input::getButtonDown(zoomButton)) ToggleZoom();
  if (engine::Input::getButtonDown(grenadeButton)) ThrowGrenade();

  Weapon* w = weapon();
  if (w && engine::Input::getButtonDown(reloadButton)) w->reload();
  const bool pressed = engine::Input::getButtonDown(fireButton);
  const bool trigger = w && (w->automatic ? engine::Input::getButton(fireButton) : pressed);
  if (trigger) fire(pressed);
  // A weapon changed while zoomed takes its own zoom.
  applyZoom();
}

FireResult PlayerShooting::fireOnce() {
  return fire(true);
}

FireResult PlayerShooting::fire(bool pressed) {
  Weapon* w = weapon();
  if (!w) return FireResult::NotHeld;
  // Position and rotation are read only after this event; captured earlier, they would miss a
  // listener's turn.
  if (w->ready()) onAim.invoke();
  const engine::GameObject* a = aim.get();
  const engine::Transform& from = a ? a->transform() : transform();
  ShotReport report;
  const FireResult r = w->fire(from.position(), from.rotation(), zoomed_, &report);
  if (r != FireResult::Fired) {
    // A trigger pulled on nothing clicks (once a press: a held trigger clicks no more).
    const bool dry = r == FireResult::Empty || r == FireResult::Reloading;
    // The press that finds the magazine empty starts a reload, and later presses return Reloading
    // with 0 rounds, so both click. Reloading with 3 of 12 rounds left stays silent.
    if (pressed && dry && w->ammoInMagazine <= 0) playSound(emptyClip);
    return r;
  }
  ++shots_;
  // Stored before the events below, so their listeners can read this shot through lastShot().
  lastShot_ = report;
  // The kick follows Weapon::fire, so it cannot bend the shot that caused it.
  if (PlayerBody* pc = character_.get()) pc->kick(w->recoilUp, w->recoilSide * nextRecoilSide());
  if (report.kills > 0)
    playSound(killClip);
  else if (report.hits > 0)
    playSound(hitClip);
  // The noise gives the shooter away to the enemies near enough to hear it.
  EnemyAI::alertAll(transform().position(), gunshotHearing);
  // A miss fills in the point too, with the end of the range, so the flag decides whether the
  // marker plays.
  if (report.struck)
    if (engine::GameObject* i = impact.get())
      if (auto* effect = i->getComponent<Effect>()) effect->play(report.point);
  if (report.hits > 0) {
    lastHitTime_ = engine::Time::timeAsDouble();
    onHit.invoke();
  }
  // A kill is also counted as a hit, so onHit comes first and then onKill.
  if (report.kills > 0) onKill.invoke();
  return r;
}

void PlayerShooting::playSound(const engine::AudioClipPtr& clip) {
  if (!clip) return;
  auto* source = getComponent<engine::AudioSource>();
  if (!source) source = &gameObject().addComponent<engine::AudioSource>();
  source->playOneShot(clip);
}

float PlayerShooting::nextRecoilSide() {
  // Zero would stay zero through every shift below, so it is replaced here too, in case a shot
  // comes before start().
  if (recoilState_ == 0) recoilState_ = recoilSeed ? recoilSeed : 1u;
  // xorshift32: cheap, and the same from the same seed on every machine.
  recoilState_ ^= recoilState_ << 13;
  recoilState_ ^= recoilState_ >> 17;
  recoilState_ ^= recoilState_ << 5;
  // Dividing by 2^31 maps the 32-bit state to 0..2, and subtracting 1 centres it: 1073741824 gives
  // 0.5 - 1 = -0.5.
  return static_cast<float>(recoilState_) / 2147483648.0f - 1.0f;
}

void PlayerShooting::ToggleZoom() {
  zoomed_ = !zoomed_;
  applyZoom();
}

void PlayerShooting::applyZoom() {
  const Weapon* w = weapon();
  // With no weapon the view goes back to normal but the flag is kept, so the next weapon in hand
  // zooms at once.
  const bool on = zoomed_ && w;
  if (engine::Camera* c = camera.get())
    c->fieldOfView = on ? w->zoomFieldOfView : normalFieldOfView_;
  if (PlayerBody* pc = character_.get()) pc->lookScale = on ? zoomLookScale : 1.0f;
}

void PlayerShooting::ThrowGrenade() {
  const engine::GameObject* original = grenadeTemplate.get();
  // All refusals come before the count is lowered, so a refused throw costs no grenade.
  if (!original || grenades <= 0 || !armed()) return;
  --grenades;
  const engine::GameObject* a = aim.get();
  const engine::Transform& from = a ? a->transform() : transform();
  const glm::vec3 forward = from.forward();
  engine::GameObject& g =
      engine::instantiate(*original, from.position() + forward * kThrowReach, from.rotation());
  // The lift is along world up, whatever the pitch: a level throw at the defaults leaves at 13
  // forward and 4 up.
  if (auto* body = g.getComponent<engine::Rigidbody>())
    body->setVelocity(forward * throwSpeed + glm::vec3(0.0f, throwLift, 0.0f));
  g.setActive(true);  // lights the fuse
}

void PlayerShooting::drop() {
  WeaponInventory* inv = inventory_.get();
  if (!inv) return;
  const Weapon* dropped = inv->dropCurrent();
  if (!dropped) return;
  const engine::GameObject* original = droppedTemplate.get();
  if (!original) return;
  // Measured from the body and not the aim, so looking up or down does not shift where the weapon
  // lands.
  glm::vec3 at = transform().position() + transform().forward() * kDropReach;
  engine::GameObject& left = engine::instantiate(*original, at, original->transform().rotation());
  if (auto* pickup = left.getComponent<WeaponPickup>()) {
    pickup->weaponName = dropped->weaponName;
    // Lying at the player's feet: wait for the button rather than taking it straight back.
    pickup->takeOnTouch = false;
  }
  // Activated last, once the copy has its weapon name and waits for the button.
  left.setActive(true);
}

}  // namespace shooter
