// CheckGunPurchased: owned weapons get the shooter kit's have-weapon flag every frame; the M416
// is owned under "M146"; a key holding anything but 1 leaves the weapon alone; nothing is cleared.
#include "game/play/check_gun_purchased.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "kits/shooter/weapon.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using engine::Prefs;

// Places a player with the component and five weapons in a scene, then checks how stored ownership
// becomes each weapon's haveWeapon flag. SetUp wires the weapons to the component's fields; the
// tests write preferences, run a frame and read the flags back by object name.
class CheckGunPurchasedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.loadScene("Play", [this] {
      auto& check = GameObject::create("Player").addComponent<game::CheckGunPurchased>();
      check.Ak47 = &weapon("Ak47");
      check.ShotGun = &weapon("ShotGun");
      check.M416 = &weapon("M416");
      check.Mp5 = &weapon("Mp5");
      check.Sniper = &weapon("Sniper");
    });
  }
  GameObject& weapon(const char* name) {
    GameObject& go = GameObject::create(name);
    go.addComponent<shooter::Weapon>();
    return go;
  }
  static bool has(const char* name) {
    return GameObject::find(name)->getComponent<shooter::Weapon>()->haveWeapon;
  }

  // Members are built in order and destroyed in reverse, so the store exists before the world and
  // outlives it.
  std::unique_ptr<engine::PreferenceStore> store = engine::PreferenceStore::inMemory();
  testing_support::TestWorld world;
};

TEST_F(CheckGunPurchasedTest, OwnedWeaponsAreHandedToThePlayer) {
  Prefs::set(game::kM146, 1);
  Prefs::set(game::kSniper, 1);
  Prefs::set(game::kMp5, 2);  // not 1: not owned
  world.frame();
  EXPECT_TRUE(has("M416"));
  EXPECT_TRUE(has("Sniper"));
  EXPECT_FALSE(has("Mp5"));
  EXPECT_FALSE(has("Ak47"));
  EXPECT_FALSE(has("ShotGun"));
}

TEST_F(CheckGunPurchasedTest, AWeaponBoughtLaterIsPickedUpAndTheFlagIsNeverCleared) {
  // The frame with nothing stored shows that the component has run and left the flag alone, so the
  // later change comes from the stored 1.
  world.frame();
  EXPECT_FALSE(has("Ak47"));
  Prefs::set(game::kAk47, 1);
  world.frame();
  EXPECT_TRUE(has("Ak47"));
  Prefs::set(game::kAk47, 0);
  world.frame();
  EXPECT_TRUE(has("Ak47"));
}

}  // namespace
