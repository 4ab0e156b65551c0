/*
 * Walks a table pairing each weapon object with its shop entry, and raises haveWeapon on the owned
 * ones.
 */
#include "game/play/check_gun_purchased.h"

#include "engine/store/prefs.h"
#include "kits/shooter/weapon.h"

namespace game {

const std::array<CheckGunPurchased::Slot, 5> CheckGunPurchased::kSlots{{
    {&CheckGunPurchased::Ak47, WeaponId::Ak47},
    {&CheckGunPurchased::ShotGun, WeaponId::ShotGun},
    {&CheckGunPurchased::M416, WeaponId::M416},  // owned under "M146"
    {&CheckGunPurchased::Mp5, WeaponId::Mp5},
    {&CheckGunPurchased::Sniper, WeaponId::Sniper},
}};
// A key added to kWeaponKeys without a slot here stops the build.
static_assert(std::tuple_size_v<decltype(CheckGunPurchased::kSlots)> == kWeaponKeys.size(),
              "one slot per weapon for sale");

void CheckGunPurchased::update() {
  for (const Slot& s : kSlots) {
    // A stored value other than 1 counts as not owned.
    if (engine::Prefs::get(weaponInfo(s.weapon).key) != 1) continue;
    engine::GameObject* object = (this->*s.field).get();
    if (!object) continue;
    if (auto* weapon = object->getComponent<shooter::Weapon>()) weapon->haveWeapon = true;
  }
}

}  // namespace game
