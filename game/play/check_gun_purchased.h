// CheckGunPurchased: hands the weapons bought in the shop to the player. Every frame, each weapon
// whose ownership key holds 1 gets the shooter kit's have-weapon flag; the flag is never cleared.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "game/frontend/weapon_table.h"

namespace game {

class CheckGunPurchased : public engine::Component {
  VM_COMPONENT(CheckGunPurchased)
 public:
  // The play scene's weapon objects, each carrying a shooter::Weapon.
  engine::Ref<engine::GameObject> Ak47, ShotGun, M416, Mp5, Sniper;

  // Each field with its weapon, in the order the check walks them.
  struct Slot {
    engine::Ref<engine::GameObject> CheckGunPurchased::*field;
    WeaponId weapon;
  };
  static const std::array<Slot, 5> kSlots;

  void update() override;
};

}  // namespace game
