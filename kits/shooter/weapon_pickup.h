// A weapon lying on the floor: its trigger gives the named weapon to the player who walks into it
// (or, when it waits for the pick-up button, who presses it while standing there), then the
// pickup leaves the scene. A player without a slot for that weapon leaves it lying.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"

namespace shooter {

class WeaponInventory;

class WeaponPickup : public engine::Component {
  VM_COMPONENT(WeaponPickup)

 public:
  // The weaponName (or weapon object name) of the weapon handed over.
  std::string weaponName;
  // Taken on contact; otherwise the pick-up button takes it while the player is in reach.
  bool takeOnTouch = true;
  std::string pickUpButton;
  // Raised when the weapon has been taken, before the pickup leaves.
  engine::Event onPickedUp;

  WeaponPickup();

  bool inReach() const { return static_cast<bool>(inReach_); }
  // Gives the weapon to `inventory`; false (and the pickup stays) when it has no such weapon.
  bool giveTo(WeaponInventory& inventory);

  void onTriggerEnter(engine::Collider& other) override;
  void onTriggerExit(engine::Collider& other) override;
  void update() override;

 private:
  engine::Ref<WeaponInventory> inReach_;
  bool taken_ = false;
};

}  // namespace shooter
