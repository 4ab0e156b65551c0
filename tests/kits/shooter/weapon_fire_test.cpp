// Shots, reloads and rate of fire through the real fire button: a wall in the line of fire takes
// the shot, a reload takes its time in game time (standing still while paused), a held trigger
// keeps the weapon's exact rate, and a weapon the player does not have cannot be fired.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "tests/support/shooter_world.h"

using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

class WeaponFireTest : public ::testing::Test {
 protected:
  ShooterWorld world;
  ShooterWorld::Player player;
};

TEST_F(WeaponFireTest, AWallInTheLineOfFireTakesTheShot) {
  struct Case {
    const char* name;
    bool wall;
    float hitPointsAfter;
  };
  for (const Case& c : {Case{"open", false, 75.0f}, Case{"behind a wall", true, 100.0f}}) {
    SCOPED_TRACE(c.name);
    shooter::EnemyHealth* target = nullptr;
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      target = &ShooterWorld::target({0, 0, 10});
      if (c.wall) ShooterWorld::wall({0, 1.5f, 5}, {3, 1.5f, 0.2f});
    });
    world.frame();
    world.tapKey(KeyCode::F);
    EXPECT_EQ(player.shooting->shotsFired(), 1);
    EXPECT_FLOAT_EQ(target->hitPoints, c.hitPointsAfter);
    const shooter::ShotReport& shot = player.shooting->lastShot();
    ASSERT_TRUE(shot.struck);
    // The shot ends on what it hit: the wall's face, or the target's body.
    EXPECT_NEAR(shot.point.z, c.wall ? 4.8f : 9.6f, 0.1f);
    EXPECT_EQ(shot.hits, c.wall ? 0 : 1);
  }
}

TEST_F(WeaponFireTest, AShotDownwardsLeavesTheShootersOwnBody) {
  // The eyes are inside the player's capsule; a steep shot leaves it through its side.
  shooter::EnemyHealth* target = nullptr;
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    target = &ShooterWorld::target({0, 0, 1.6f});
  });
  world.frame();
  player.character->setLook(0.0f, -35.0f);
  world.tapKey(KeyCode::F);
  EXPECT_FLOAT_EQ(player.character->hitPoints, 100.0f);
  EXPECT_FLOAT_EQ(target->hitPoints, 75.0f);
}

TEST_F(WeaponFireTest, ReloadTakesItsTimeInGameTime) {
  world.scene([&] { player = ShooterWorld::player({0, 0, 0}); });
  world.frame();
  shooter::Weapon& pistol = *player.pistol;
  pistol.ammoInMagazine = 1;
  world.tapKey(KeyCode::F);  // the last round: the reload begins on its own
  ASSERT_EQ(pistol.ammoInMagazine, 0);
  ASSERT_TRUE(pistol.reloading());

  engine::Time::setTimeScale(0.0f);
  world.seconds(3.0);  // paused: no time passes for the reload
  EXPECT_TRUE(pistol.reloading());
  EXPECT_EQ(pistol.ammoInMagazine, 0);
  engine::Time::setTimeScale(1.0f);

  world.seconds(1.3);  // of its 1.5 s
  EXPECT_TRUE(pistol.reloading());
  world.tapKey(KeyCode::F);  // nothing goes off while reloading
  EXPECT_EQ(player.shooting->shotsFired(), 1);
  world.seconds(0.2);
  EXPECT_FALSE(pistol.reloading());
  EXPECT_EQ(pistol.ammoInMagazine, pistol.magazineSize);
  EXPECT_FALSE(pistol.reload()) << "a full magazine needs no reload";

  pistol.ammoInMagazine = 5;
  world.tapKey(KeyCode::R);
  EXPECT_TRUE(pistol.reloading());
}

TEST_F(WeaponFireTest, AHeldTriggerKeepsTheExactRateOfFire) {
  world.scene([&] { player = ShooterWorld::player({0, 0, 0}); });
  world.frame();
  shooter::Weapon& gun = *player.pistol;
  gun.automatic = true;
  gun.fireRate = 13.0f;  // a period that is no whole number of frames
  gun.magazineSize = gun.ammoInMagazine = 100;
  world.key(KeyCode::F, true);
  world.frames(60);  // one second
  world.key(KeyCode::F, false);
  world.frame();
  EXPECT_EQ(player.shooting->shotsFired(), 13);
  EXPECT_EQ(gun.ammoInMagazine, 87);
}

TEST_F(WeaponFireTest, ASingleShotWeaponFiresOncePerPress) {
  world.scene([&] { player = ShooterWorld::player({0, 0, 0}); });
  world.frame();
  world.key(KeyCode::F, true);
  world.frames(60);
  world.key(KeyCode::F, false);
  world.frame();
  EXPECT_EQ(player.shooting->shotsFired(), 1);
}

TEST_F(WeaponFireTest, AWeaponWithoutTheHaveWeaponFlagNeitherFiresNorComesToHand) {
  shooter::Weapon* rifle = nullptr;
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    auto& go = engine::GameObject::create("Rifle", player.pistol->gameObject().parent());
    rifle = &go.addComponent<shooter::Weapon>();
    rifle->weaponName = "Rifle";
    player.inventory->weapons.emplace_back(rifle);
  });
  world.frame();
  world.tapKey(KeyCode::Q);  // change weapon: the rifle is not had
  EXPECT_EQ(player.inventory->current(), player.pistol);
  EXPECT_FALSE(rifle->gameObject().activeSelf());
  EXPECT_EQ(rifle->fire({0, 1, 0}, glm::quat(1, 0, 0, 0), false), shooter::FireResult::NotHeld);
  EXPECT_EQ(rifle->ammoInMagazine, rifle->magazineSize);

  rifle->haveWeapon = true;  // handed over (a shop, a pickup)
  world.tapKey(KeyCode::Q);
  EXPECT_EQ(player.inventory->current(), rifle);
}

TEST_F(WeaponFireTest, ZoomNarrowsTheViewAndSlowsTheLook) {
  world.scene([&] { player = ShooterWorld::player({0, 0, 0}); });
  world.frame();
  auto* camera = player.character->view->getComponent<engine::Camera>();
  ASSERT_NE(camera, nullptr);
  const float normal = camera->fieldOfView;
  world.tapKey(KeyCode::Z);
  EXPECT_TRUE(player.shooting->zoomed());
  EXPECT_FLOAT_EQ(camera->fieldOfView, player.pistol->zoomFieldOfView);
  EXPECT_LT(player.character->lookScale, 1.0f);
  world.tapKey(KeyCode::Z);
  EXPECT_FLOAT_EQ(camera->fieldOfView, normal);
  EXPECT_FLOAT_EQ(player.character->lookScale, 1.0f);
}

}  // namespace
