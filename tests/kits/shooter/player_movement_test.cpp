// The player's movement through the character controller, driven by real keys and the mouse:
// walk, run and crouch speeds, walls, gravity and the jump, looking around with the mouse, and
// nothing at all while the game is paused.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "tests/support/shooter_world.h"

using engine::KeyCode;
using testing_support::ShooterWorld;

namespace {

class PlayerMovementTest : public ::testing::Test {
 protected:
  void build(const std::function<void()>& extra = {}) {
    world.scene([&] {
      player = ShooterWorld::player({0, 0, 0});
      if (extra) extra();
    });
    world.frames(5);  // settle on the floor
  }
  glm::vec3 feet() const { return player.object->transform().position(); }

  ShooterWorld world;
  ShooterWorld::Player player;
};

TEST_F(PlayerMovementTest, WalkRunAndCrouchSpeeds) {
  struct Case {
    const char* name;
    KeyCode modifier;  // None: walk
    float speed;
  };
  const shooter::PlayerBody defaults;
  for (const Case& c : {Case{"walk", KeyCode::None, defaults.walkSpeed},
                        Case{"run", KeyCode::LeftShift, defaults.runSpeed},
                        Case{"crouch", KeyCode::C, defaults.crouchSpeed}}) {
    SCOPED_TRACE(c.name);
    build();
    const glm::vec3 from = feet();
    if (c.modifier != KeyCode::None) world.key(c.modifier, true);
    world.key(KeyCode::W, true);
    world.seconds(1.0);
    world.key(KeyCode::W, false);
    if (c.modifier != KeyCode::None) world.key(c.modifier, false);
    world.frame();
    const glm::vec3 moved = feet() - from;
    EXPECT_NEAR(moved.z, c.speed, 0.35f);
    EXPECT_NEAR(moved.x, 0.0f, 0.01f);
    EXPECT_NEAR(feet().y, 0.0f, 0.05f) << "stays on the floor";
  }
}

TEST_F(PlayerMovementTest, AWallStopsTheWalk) {
  build([] { ShooterWorld::wall({0, 1.5f, 3}, {4, 1.5f, 0.25f}); });
  world.key(KeyCode::W, true);
  world.seconds(2.0);
  // The capsule's radius (0.5) from the wall's face at 2.75.
  EXPECT_LT(feet().z, 2.3f);
  EXPECT_GT(feet().z, 2.0f);
}

TEST_F(PlayerMovementTest, JumpRisesAndGravityBringsItDown) {
  build();
  ASSERT_TRUE(player.character->grounded());
  world.key(KeyCode::Space, true);
  float highest = 0.0f;
  for (int i = 0; i < 90; ++i) {
    world.frame();
    if (i == 1) world.key(KeyCode::Space, false);
    highest = std::max(highest, feet().y);
  }
  const float v = player.character->jumpSpeed;
  // The peak of v^2 / 2g, give or take a frame of the climb.
  EXPECT_NEAR(highest, v * v / (2.0f * player.character->gravity), 0.1f);
  EXPECT_NEAR(feet().y, 0.0f, 0.05f);
  EXPECT_TRUE(player.character->grounded());
}

TEST_F(PlayerMovementTest, TheMouseTurnsTheBodyAndTiltsTheView) {
  build();
  const float yaw = player.character->yaw();
  world.input().queueMouseMove(600, 300);
  world.frame();
  world.input().queueMouseButton(1, true, 600, 300);  // the right button holds the look
  world.frame();
  world.input().queueMouseMove(650, 320);  // 50 px right, 20 px up
  world.frame();
  // Pixels x the kit's mouse sensitivity (0.1) x the player's look speed (2 degrees).
  EXPECT_NEAR(player.character->yaw() - yaw, 10.0f, 1e-3f);
  EXPECT_NEAR(player.character->pitch(), 4.0f, 1e-3f);
  // Walking now goes along the new heading.
  const glm::vec3 f = player.object->transform().forward();
  EXPECT_NEAR(f.x, std::sin(glm::radians(10.0f)), 1e-3f);
  // Without the button, moving the mouse is just pointing.
  world.input().queueMouseButton(1, false, 650, 320);
  world.frame();
  world.input().queueMouseMove(900, 320);
  world.frame();
  EXPECT_NEAR(player.character->yaw() - yaw, 10.0f, 1e-3f);
}

TEST_F(PlayerMovementTest, NothingMovesWhilePaused) {
  build();
  const glm::vec3 from = feet();
  engine::Time::setTimeScale(0.0f);
  world.key(KeyCode::W, true);
  world.seconds(1.0);
  EXPECT_EQ(feet(), from);
  engine::Time::setTimeScale(1.0f);
  world.seconds(0.5);
  EXPECT_GT(feet().z, from.z + 1.5f);
}

TEST_F(PlayerMovementTest, ADeadPlayerStandsStill) {
  build();
  player.character->applyDamage(150.0f);
  const glm::vec3 from = feet();
  world.key(KeyCode::W, true);
  world.seconds(0.5);
  EXPECT_EQ(feet(), from);
}

}  // namespace
