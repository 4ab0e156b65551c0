/*
 * Makes a weapon object for every row of the weapon table and wires it to the parts of the player
 * that use it. weaponObject copies a row's numbers into a shooter::Weapon; addGunPurchaseCheck
 * then lists that weapon in the inventory and points the matching CheckGunPurchased field at its
 * object.
 */
#include "content/player_weapons.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/frontend/weapon_table.h"
#include "game/play/check_gun_purchased.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"

namespace content {
namespace {

engine::GameObject& weaponObject(engine::GameObject& player, engine::GameObject*& holder,
                                 const game::WeaponInfo& w) {
  // The caller's pointer is taken by reference, so the first row creates the holder and later rows
  // reuse it.
  if (!holder) holder = &engine::GameObject::create("Weapons", &player);
  engine::GameObject& go = engine::GameObject::create(std::string(w.field), holder);
  auto& weapon = go.addComponent<shooter::Weapon>();
  weapon.weaponName = std::string(w.title);
  weapon.haveWeapon = !w.forSale();  // the pistol is carried from the start
  weapon.permanent = !w.forSale();   // and for good
  weapon.magazineSize = w.magazine;
  weapon.ammoInMagazine = w.magazine;
  weapon.pellets = w.handling.pellets;
  // The table's damage is for the whole shot: 80 over 8 pellets would be 10 each. The pellet count
  // must not be zero.
  weapon.damage = w.damage / static_cast<float>(w.handling.pellets);
  weapon.fireRate = w.fireRate;
  weapon.reloadTime = w.handling.reloadSeconds;
  weapon.spread = w.handling.spread;
  weapon.zoomFieldOfView = w.handling.zoomFieldOfView;
  weapon.automatic = w.handling.automatic;
  return go;
}

}  // namespace

PlayerWeapons addGunPurchaseCheck(engine::GameObject& player) {
  PlayerWeapons made;
  engine::GameObject*& holder = made.holder;
  auto* inventory = player.getComponent<shooter::WeaponInventory>();
  // Decided before the loop, since the first weapon added would make the list non-empty and keep
  // out the rest.
  const bool fillInventory = !inventory || inventory->weapons.empty();
  if (!inventory) inventory = &player.addComponent<shooter::WeaponInventory>();
  auto& check = player.addComponent<game::CheckGunPurchased>();
  for (std::size_t i = 0; i < game::kWeapons.size(); ++i) {
    const game::WeaponInfo& w = game::kWeapons[i];
    engine::GameObject& go = weaponObject(player, holder, w);
    made.objects[i] = &go;
    if (fillInventory)
      if (auto* weapon = go.getComponent<shooter::Weapon>()) inventory->weapons.push_back(weapon);
    // Slots are matched by id through member pointers; a weapon without a slot sets no field.
    for (const auto& slot : game::CheckGunPurchased::kSlots)
      if (slot.weapon == w.id) check.*slot.field = &go;
  }
  return made;
}

}  // namespace content
