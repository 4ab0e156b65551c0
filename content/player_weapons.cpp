#include "content/player_weapons.h"

#include <string>

#include "engine/core/game_object.h"
#include "game/frontend/weapon_table.h"
#include "game/play/check_gun_purchased.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"

namespace content {
namespace {

// The object named `name` anywhere under `root`, or null.
engine::GameObject* findBelow(engine::GameObject& root, std::string_view name) {
  for (engine::GameObject* child : root.children()) {
    if (child->name() == name) return child;
    if (engine::GameObject* found = findBelow(*child, name)) return found;
  }
  return nullptr;
}

engine::GameObject& weaponObject(engine::GameObject& player, engine::GameObject*& holder,
                                 const game::WeaponInfo& w) {
  if (engine::GameObject* existing = findBelow(player, w.field)) return *existing;
  if (!holder) holder = &engine::GameObject::create("Weapons", &player);
  engine::GameObject& go = engine::GameObject::create(std::string(w.field), holder);
  auto& weapon = go.addComponent<shooter::Weapon>();
  weapon.weaponName = std::string(w.title);
  weapon.haveWeapon = w.key == nullptr;  // the pistol is carried from the start
  weapon.permanent = w.key == nullptr;   // and for good
  weapon.magazineSize = w.magazine;
  weapon.ammoInMagazine = w.magazine;
  weapon.pellets = w.handling.pellets;
  weapon.damage = w.damage / static_cast<float>(w.handling.pellets);
  weapon.fireRate = w.fireRate;
  weapon.reloadTime = w.handling.reloadSeconds;
  weapon.spread = w.handling.spread;
  weapon.zoomFieldOfView = w.handling.zoomFieldOfView;
  weapon.automatic = w.handling.automatic;
  return go;
}

}  // namespace

void addGunPurchaseCheck(engine::GameObject& player) {
  engine::GameObject* holder = nullptr;
  auto* inventory = player.getComponent<shooter::WeaponInventory>();
  const bool fillInventory = !inventory || inventory->weapons.empty();
  if (!inventory) inventory = &player.addComponent<shooter::WeaponInventory>();
  auto& check = player.addComponent<game::CheckGunPurchased>();
  for (const game::WeaponInfo& w : game::kWeapons) {
    engine::GameObject& go = weaponObject(player, holder, w);
    if (fillInventory)
      if (auto* weapon = go.getComponent<shooter::Weapon>()) inventory->weapons.push_back(weapon);
    for (const auto& slot : game::CheckGunPurchased::kSlots)
      if (slot.weapon == w.id) check.*slot.field = &go;
  }
}

}  // namespace content
