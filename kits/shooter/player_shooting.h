// The player's hands: every frame it reads the action buttons and works the weapon in hand (fire
// while the fire button is held, or once per press for a single-shot weapon; reload; change to
// the next weapon the player has; zoom the camera in and out; drop the weapon in hand), throws
// grenades and takes up a weapon lying in reach on the pick-up button. Shots leave from the view
// (the camera) along where it looks. It keeps what the heads-up display shows: the last hit, the
// grenades left, whether the view is zoomed.
#pragma once

#include <string>

#include <glm/glm.hpp>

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
  void applyZoom();
  void drop();

  engine::Ref<WeaponInventory> inventory_;
  engine::Ref<PlayerBody> character_;
  float normalFieldOfView_ = 60.0f;
  bool zoomed_ = false;
  ShotReport lastShot_;
  double lastHitTime_ = -1.0;
  int shots_ = 0;
};

}  // namespace shooter
