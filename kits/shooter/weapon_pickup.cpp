/*
 * Remembers the inventory that entered the trigger and hands the weapon over through giveTo(),
 * either on contact or on a later button press.
 */
#include "kits/shooter/weapon_pickup.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "kits/shooter/input_names.h"
#include "kits/shooter/weapon_inventory.h"

namespace shooter {

namespace {

WeaponInventory* inventoryOf(engine::Collider& c) {
  // The collider may sit on a child of the object with the inventory, so the parents are searched
  // too.
  for (engine::GameObject* g = &c.gameObject(); g; g = g->parent())
    if (auto* inv = g->getComponent<WeaponInventory>()) return inv;
  return nullptr;
}

}  // namespace

WeaponPickup::WeaponPickup() : pickUpButton(input::kPickUp) {}

bool WeaponPickup::giveTo(WeaponInventory& inventory) {
  if (taken_ || !inventory.pickUp(weaponName)) return false;
  // Set before the event is raised, so a handler that calls giveTo() again gets false.
  taken_ = true;
  onPickedUp.invoke();
  engine::destroy(gameObject());
  return true;
}

void WeaponPickup::onTriggerEnter(engine::Collider& other) {
  WeaponInventory* inv = inventoryOf(other);
  if (!inv) return;
  inReach_ = inv;
  if (takeOnTouch) giveTo(*inv);
}

void WeaponPickup::onTriggerExit(engine::Collider& other) {
  // Another inventory leaving does not clear the one still in reach.
  if (inventoryOf(other) == inReach_.get()) inReach_ = nullptr;
}

void WeaponPickup::update() {
  if (WeaponInventory* inv = inReach_.get(); inv && engine::Input::getButtonDown(pickUpButton))
    giveTo(*inv);
}

}  // namespace shooter
