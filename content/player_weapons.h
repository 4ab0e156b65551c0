// The player's weapons in the play scene: one object per row of the weapon table under the
// player, named after the row, with the table's numbers, and the check that hands the ones bought
// in the shop to the player every frame.
#pragma once

namespace engine {
class GameObject;
}

namespace content {

// Gives `player` the weapons it does not carry yet (the pistol in hand from the start, the others
// until bought) and a CheckGunPurchased pointing at the five weapons for sale.
void addGunPurchaseCheck(engine::GameObject& player);

}  // namespace content
