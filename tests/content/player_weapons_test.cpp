// The play scene's player carries the six weapons of the weapon table; the ones bought in the
// shop are handed over in the first frame, the pistol is in hand from the start.
#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "game/frontend/weapon_table.h"
#include "game/play/check_gun_purchased.h"
#include "game/progress/keys.h"
#include "kits/shooter/weapon.h"
#include "kits/shooter/weapon_inventory.h"
#include "tests/support/game_world.h"

namespace {

using testing_support::GameWorld;

TEST(PlayerWeaponsTest, BoughtWeaponsReachThePlayerInPlay) {
  GameWorld world;
  engine::Prefs::set(game::kM146, 1);  // the M416, bought in the shop
  engine::Prefs::set(game::kShotGun, 2);
  world.startAt("GamePlay");
  engine::GameObject& player = world.object("Player");
  ASSERT_NE(player.getComponent<game::CheckGunPurchased>(), nullptr);
  auto* inventory = player.getComponent<shooter::WeaponInventory>();
  ASSERT_NE(inventory, nullptr);
  ASSERT_EQ(inventory->weapons.size(), game::kWeapons.size());
  for (std::size_t i = 0; i < game::kWeapons.size(); ++i) {
    const game::WeaponInfo& w = game::kWeapons[i];
    const shooter::Weapon* weapon = inventory->weapons[i].get();
    ASSERT_NE(weapon, nullptr) << w.field;
    EXPECT_EQ(weapon->gameObject().name(), w.field);
    EXPECT_EQ(weapon->magazineSize, w.magazine) << w.field;
    // A shot's damage is shared among its pellets (the shotgun's spread of shot).
    EXPECT_EQ(weapon->pellets, w.handling.pellets) << w.field;
    EXPECT_FLOAT_EQ(weapon->damage * static_cast<float>(weapon->pellets), w.damage) << w.field;
    EXPECT_FLOAT_EQ(weapon->reloadTime, w.handling.reloadSeconds) << w.field;
    EXPECT_FLOAT_EQ(weapon->spread, w.handling.spread) << w.field;
    EXPECT_FLOAT_EQ(weapon->zoomFieldOfView, w.handling.zoomFieldOfView) << w.field;
    EXPECT_EQ(weapon->permanent, w.id == game::WeaponId::Pistol) << w.field;
    const bool had = w.id == game::WeaponId::Pistol || w.id == game::WeaponId::M416;
    EXPECT_EQ(weapon->haveWeapon, had) << w.field;
  }
  EXPECT_EQ(inventory->currentIndex(), 0);  // the pistol in hand
  ASSERT_TRUE(inventory->next());
  EXPECT_EQ(inventory->current()->gameObject().name(), "M416");
}

}  // namespace
