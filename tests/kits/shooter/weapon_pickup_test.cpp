// Weapons on the floor and in hand: walking into a pickup hands its weapon over (or the pick-up
// button does, for one that waits for it); the weapon in hand can be dropped, except the one
// carried for good, and leaves a pickup behind.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "kits/shooter/weapon_pickup.h"
#include "tests/support/shooter_world.h"

using engine::GameObject;
using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

shooter::WeaponPickup& makePickup(glm::vec3 at, const std::string& weapon, bool active = true) {
  GameObject& go = GameObject::create("Pickup");
  go.transform().setPosition(at);
  auto& zone = go.addComponent<engine::BoxCollider>();
  zone.isTrigger = true;
  zone.size = {1.2f, 1.5f, 1.2f};
  zone.center = {0, 0.75f, 0};
  auto& pickup = go.addComponent<shooter::WeaponPickup>();
  pickup.weaponName = weapon;
  go.setActive(active);
  return pickup;
}

class WeaponPickupTest : public ::testing::Test {
 protected:
  void build(bool takeOnTouch) {
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      GameObject& go = GameObject::create("Rifle", player.pistol->gameObject().parent());
      rifle = &go.addComponent<shooter::Weapon>();
      rifle->weaponName = "Rifle";
      rifle->ammoInMagazine = 3;
      player.inventory->weapons.emplace_back(rifle);
      makePickup({0, 0, 3}, "Rifle").takeOnTouch = takeOnTouch;
      player.shooting->droppedTemplate = &makePickup({0, -50, 0}, "", false).gameObject();
    });
    world.frames(2);
  }
  void walkOnto() {
    world.key(KeyCode::W, true);
    world.seconds(0.8);
    world.key(KeyCode::W, false);
    world.frame();
  }

  ShooterWorld world;
  ShooterWorld::Player player;
  shooter::Weapon* rifle = nullptr;
};

TEST_F(WeaponPickupTest, WalkingOntoAWeaponTakesIt) {
  build(true);
  walkOnto();
  EXPECT_TRUE(rifle->haveWeapon);
  EXPECT_EQ(player.inventory->current(), rifle);
  EXPECT_EQ(rifle->ammoInMagazine, rifle->magazineSize) << "a full magazine comes with it";
  EXPECT_EQ(GameObject::find("Pickup"), nullptr);
}

TEST_F(WeaponPickupTest, APickupThatWaitsForTheButton) {
  build(false);
  walkOnto();
  EXPECT_FALSE(rifle->haveWeapon);
  world.tapKey(KeyCode::E);
  EXPECT_TRUE(rifle->haveWeapon);
  EXPECT_EQ(player.inventory->current(), rifle);
}

TEST_F(WeaponPickupTest, DroppingLeavesThePickupButNeverThePistol) {
  build(true);
  world.tapKey(KeyCode::X);  // the pistol in hand is carried for good
  EXPECT_EQ(player.inventory->current(), player.pistol);
  EXPECT_TRUE(player.pistol->haveWeapon);

  walkOnto();
  ASSERT_EQ(player.inventory->current(), rifle);
  world.tapKey(KeyCode::X);
  EXPECT_FALSE(rifle->haveWeapon);
  EXPECT_EQ(player.inventory->current(), player.pistol);
  GameObject* left = GameObject::find("Pickup");
  ASSERT_NE(left, nullptr) << "the dropped rifle lies on the floor";
  EXPECT_EQ(left->getComponent<shooter::WeaponPickup>()->weaponName, "Rifle");
  world.tapKey(KeyCode::E);  // and can be taken back
  EXPECT_TRUE(rifle->haveWeapon);
}

}  // namespace
