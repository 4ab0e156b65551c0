// The player's weapons in the play scene: one object per row of the weapon table under the
// player, named after the row, with the table's numbers, and the check that hands the ones bought
// in the shop to the player every frame.
#pragma once

#include <array>

#include "game/frontend/weapon_table.h"

namespace engine {
class GameObject;
}

namespace content {

// What addGunPurchaseCheck made: the holder of the weapons ("Weapons") and each weapon's object,
// in weapon table order.
struct PlayerWeapons {
  engine::GameObject* holder = nullptr;
  std::array<engine::GameObject*, game::kWeapons.size()> objects{};
};

// Gives `player` the weapons (the pistol in hand from the start, the others until bought) and a
// CheckGunPurchased pointing at the five weapons for sale.
PlayerWeapons addGunPurchaseCheck(engine::GameObject& player);

}  // namespace content
