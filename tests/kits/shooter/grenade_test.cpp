// Grenades: the blast hurts what is within its radius and in the open, more near the centre,
// each receiver once; a wall shields; the fuse burns in game time; a thrown grenade flies from
// the player's hand and goes off where it lands.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "kits/shooter/damage.h"
#include "kits/shooter/grenade.h"
#include "tests/support/shooter_world.h"

using engine::GameObject;
using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

shooter::Grenade& makeGrenade(glm::vec3 at, bool active) {
  GameObject& g = GameObject::create("Grenade");
  g.transform().setPosition(at);
  g.addComponent<engine::SphereCollider>().radius = 0.1f;
  g.addComponent<engine::Rigidbody>();
  auto& grenade = g.addComponent<shooter::Grenade>();
  grenade.radius = 6.0f;
  grenade.damage = 100.0f;
  g.setActive(active);
  return grenade;
}

TEST(Grenade, HurtsWhatIsInsideItsRadiusAndInTheOpen) {
  ShooterWorld world;
  shooter::Grenade* grenade = nullptr;
  shooter::EnemyHealth *near = nullptr, *rim = nullptr, *outside = nullptr, *shielded = nullptr;
  world.scene([&] {
    grenade = &makeGrenade({0, 0.1f, 0}, true);
    near = &ShooterWorld::target({2, 0, 0}, "Near");
    rim = &ShooterWorld::target({0, 0, 5.5f}, "Rim");
    outside = &ShooterWorld::target({-7, 0, 0}, "Outside");
    shielded = &ShooterWorld::target({0, 0, -4}, "Shielded");
    ShooterWorld::wall({0, 1.5f, -2}, {3, 1.5f, 0.2f});
  });
  world.frame();
  grenade->Explode();
  grenade->Explode();  // once only
  EXPECT_EQ(grenade->victims(), 2);
  EXPECT_LT(near->hitPoints, 100.0f);
  EXPECT_LT(rim->hitPoints, 100.0f);
  // Nearer takes more: full damage scaled down to half at the rim.
  EXPECT_LT(near->hitPoints, rim->hitPoints);
  EXPECT_NEAR(100.0f - near->hitPoints, 100.0f * (1.0f - 0.5f * 2.0f / 6.0f), 0.5f);
  EXPECT_FLOAT_EQ(outside->hitPoints, 100.0f);
  EXPECT_FLOAT_EQ(shielded->hitPoints, 100.0f);
  world.frame();
  EXPECT_EQ(GameObject::find("Grenade"), nullptr) << "the grenade is gone after the blast";
}

TEST(Grenade, AReceiverWithSeveralCollidersIsHurtOnce) {
  ShooterWorld world;
  shooter::EnemyHealth* target = nullptr;
  world.scene([&] {
    target = &ShooterWorld::target({1, 0, 0});
    // A second collider on a child: the arm of the same enemy.
    GameObject& arm = GameObject::create("Arm", &target->gameObject());
    arm.transform().setLocalPosition({0, 1.2f, 0.3f});
    arm.addComponent<engine::SphereCollider>().radius = 0.2f;
  });
  world.frame();
  std::vector<engine::Collider*> scratch;
  EXPECT_EQ(shooter::Damage::applyInRadius({0, 0, 0}, 5.0f, 50.0f, scratch), 1);
  EXPECT_GT(target->hitPoints, 50.0f);
}

TEST(Grenade, TheFuseBurnsInGameTime) {
  ShooterWorld world;
  shooter::Grenade* grenade = nullptr;
  world.scene([&] { grenade = &makeGrenade({0, 0.1f, 0}, true); });
  world.frame();
  engine::Time::setTimeScale(0.0f);
  world.seconds(5.0);
  EXPECT_FALSE(grenade->exploded());
  engine::Time::setTimeScale(1.0f);
  world.seconds(grenade->fuseSeconds - 0.1);
  EXPECT_FALSE(grenade->exploded());
  world.seconds(0.2);
  EXPECT_EQ(GameObject::find("Grenade"), nullptr);
}

TEST(Grenade, AThrownGrenadeLeavesTheHandAndGoesOffWhereItLands) {
  ShooterWorld world;
  ShooterWorld::Player player;
  shooter::EnemyHealth* target = nullptr;
  world.scene([&] {
    player = ShooterWorld::player({0, 0, 0});
    // The hidden template the throws copy.
    player.shooting->grenadeTemplate = &makeGrenade({0, -50, 0}, false).gameObject();
    // Where a throw lands (about 15 m off), against a wall that stops it rolling on.
    target = &ShooterWorld::target({0, 0, 14});
    ShooterWorld::wall({0, 1.5f, 17}, {4, 1.5f, 0.25f});
  });
  world.frame();
  const int before = player.shooting->grenades;
  world.tapKey(KeyCode::G);
  EXPECT_EQ(player.shooting->grenades, before - 1);
  world.seconds(3.0);
  EXPECT_LT(target->hitPoints, 100.0f);
  EXPECT_FLOAT_EQ(player.character->hitPoints, 100.0f) << "thrown well clear of the thrower";

  player.shooting->grenades = 0;
  world.tapKey(KeyCode::G);  // none left: nothing is thrown
  EXPECT_EQ(player.shooting->grenades, 0);
}

}  // namespace
