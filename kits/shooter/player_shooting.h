// The player's hands: every frame it reads the action buttons and works the weapon in hand (fire
// while the fire button is held, or once per press for a single-shot weapon; reload; change to
// the next weapon the player has; zoom the camera in and out; drop the weapon in hand), throws
// grenades and takes up a weapon lying in reach on the pick-up button. Shots leave from the view
// (the camera) along where it looks, and kick the view by the weapon's recoil. It keeps what the
// heads-up display shows: the last hit, the grenades left, whether the view is zoomed; and it
// plays the shooter's feedback: a hit, a kill, the click of a trigger pulled on an empty magazine.
#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "kits/shooter/weapon.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace shooter {

class PlayerBody;
class WeaponInventory;

class PlayerShooting : public engine::Component {
  VM_COMPONENT(PlayerShooting)

 public:
  // The aim: shots leave from this object along its forward; empty: the player's view.
  engine::Ref<engine::GameObject> aim;
  // The camera zoomed in; empty: the one on the aim object.
  engine::Ref<engine::Camera> camera;
  // Look speed while zoomed, as a share of the normal one.
  float zoomLookScale = 0.45f;
  // How far a shot is heard: enemies this close (and within their own hearing) come hunting.
  float gunshotHearing = 18.0f;

  int grenades = 3;
  // Hidden template copied for each throw (carries a Grenade and a Rigidbody).
  engine::Ref<engine::GameObject> grenadeTemplate;
  float throwSpeed = 13.0f;
  float throwLift = 4.0f;  // upward speed added to the throw
  // Hidden template of what a dropped weapon leaves on the floor (carries a WeaponPickup).
  engine::Ref<engine::GameObject> droppedTemplate;
  // A reused impact marker (an Effect) shown where a shot strikes.
  engine::Ref<engine::GameObject> impact;
  // The controls that work the weapons (a group of the on-screen interface). While that group is
  // switched off itself, not merely hidden with the whole interface by a pause, the player goes
  // unarmed: `hands` (the object the weapon views hang from) is hidden and nothing fires.
  engine::Ref<engine::GameObject> weaponControls;
  engine::Ref<engine::GameObject> hands;

  // Raised after every shot that hurt something, and after every kill.
  engine::Event onHit;
  engine::Event onKill;
  // Raised just before a shot goes off, once it is sure to: whatever turns the aim now (an aim
  // assist) turns this shot.
  engine::Event onAim;

  // Heard as one-shots on the AudioSource of the player's object (added at the first sound when
  // it has none): the hit of a shot that hurt something, the kill of one that took the last hit
  // points (in place of the hit), and the click of the fire button pressed with the magazine
  // empty. No sound while a clip is unset.
  engine::AudioClipPtr hitClip, killClip, emptyClip;
  // Where the recoil's side to side starts: the same seed kicks the same way every run.
  std::uint32_t recoilSeed = 0x9E3779B9u;

  std::string fireButton, zoomButton, reloadButton, changeButton, grenadeButton, dropButton;

  PlayerShooting();

  static void methods(engine::MethodTable<PlayerShooting>& t) {
    t.add("ToggleZoom", &PlayerShooting::ToggleZoom);
    t.add("ThrowGrenade", &PlayerShooting::ThrowGrenade);
  }

  bool zoomed() const { return zoomed_; }
  bool armed() const;
  void ToggleZoom();
  void ThrowGrenade();
  // Fires the weapon in hand once (as a press of the fire button does).
  FireResult fireOnce();
  const ShotReport& lastShot() const { return lastShot_; }
  // Scaled game time of the latest shot that hurt something; negative before any.
  double lastHitTime() const { return lastHitTime_; }
  int shotsFired() const { return shots_; }
  Weapon* weapon() const;

  void start() override;
  void update() override;

 private:
  FireResult fire(bool pressed);
  void applyZoom();
  void drop();
  void playSound(const engine::AudioClipPtr& clip);
  // -1..1, the next of the recoil's own sequence (never the game's random numbers, so a kick
  // changes no fight's dice).
  float nextRecoilSide();

  engine::Ref<WeaponInventory> inventory_;
  engine::Ref<PlayerBody> character_;
  float normalFieldOfView_ = 60.0f;
  bool zoomed_ = false;
  ShotReport lastShot_;
  double lastHitTime_ = -1.0;
  int shots_ = 0;
  std::uint32_t recoilState_ = 0;
};

}  // namespace shooter
