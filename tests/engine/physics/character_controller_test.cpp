// The character controller: stopped by walls, sliding along them, grounded only when standing
// on something, climbing low steps, and never tunnelling through thin walls on long moves.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/physics_scene.h"

using namespace engine;
using testing_support::makeFloor;
using testing_support::PhysicsTestWorld;

namespace {

struct ControllerScene {
  PhysicsTestWorld w;
  StaticGeometry& level = makeFloor();
  GameObject& player = GameObject::create("Player");
  CharacterController& cc = player.addComponent<CharacterController>();

  // A capsule 2 m tall, radius 0.5, whose object origin is at its feet.
  explicit ControllerScene(glm::vec3 at = {0.0f, 0.0f, 0.0f}) {
    cc.center = {0.0f, 1.0f, 0.0f};
    player.transform().setPosition(at);
  }
  glm::vec3 pos() const { return player.transform().position(); }
  // A wall of the level: a box whose face towards -x is at x = face.
  void wallAt(float face, float thickness = 1.0f) {
    level.addBox({face + thickness * 0.5f, 2.0f, 0.0f}, {thickness * 0.5f, 2.0f, 10.0f});
  }
};

TEST(CharacterControllerMove, AWallStopsItAndItSlidesAlongTheWall) {
  ControllerScene s;
  s.wallAt(3.0f);
  CollisionFlags last = kCollidedNone;
  for (int i = 0; i < 60; ++i) last = s.cc.move({0.1f, -0.01f, 0.0f});
  EXPECT_NEAR(s.pos().x, 3.0f - 0.5f, 0.05f);  // its radius from the face
  EXPECT_LE(s.pos().x, 2.5f);
  EXPECT_TRUE(last & kCollidedSides);
  EXPECT_TRUE(last & kCollidedBelow);

  // Pushing diagonally into the wall keeps the along-wall part of the motion.
  for (int i = 0; i < 20; ++i) s.cc.move({0.1f, -0.01f, 0.1f});
  EXPECT_LE(s.pos().x, 2.5f);
  EXPECT_NEAR(s.pos().z, 2.0f, 0.05f);
}

TEST(CharacterControllerMove, LongMovesDoNotPassThroughThinWalls) {
  ControllerScene s;
  s.wallAt(2.0f, 0.05f);
  // 60 units per second at 0.02 s per step, what the follower moves at.
  const CollisionFlags flags = s.cc.move({1.2f * 5.0f, -0.01f, 0.0f});
  EXPECT_TRUE(flags & kCollidedSides);
  EXPECT_LE(s.pos().x, 1.5f);
  EXPECT_GT(s.pos().x, 1.4f);
}

TEST(CharacterControllerGround, GroundedOnTheFloorNotInTheAir) {
  ControllerScene s({0.0f, 3.0f, 0.0f});
  // Gravity is the caller's business: fall as a script would, a step at a time.
  float vy = 0.0f;
  int airborneSteps = 0;
  for (int i = 0; i < 100; ++i) {
    vy -= 20.0f * 0.02f;
    s.cc.move({0.0f, vy * 0.02f, 0.0f});
    if (!s.cc.isGrounded()) ++airborneSteps;
    if (s.cc.isGrounded()) vy = 0.0f;
  }
  EXPECT_GT(airborneSteps, 10);  // about 0.55 s of falling
  EXPECT_LT(airborneSteps, 40);
  EXPECT_TRUE(s.cc.isGrounded());
  EXPECT_NEAR(s.pos().y, 0.0f, 0.05f);
  EXPECT_GE(s.pos().y, 0.0f);

  // Standing still counts as grounded; a jump does not.
  EXPECT_TRUE(s.cc.move({0.0f, 0.0f, 0.0f}) & kCollidedBelow);
  const float floorY = s.pos().y;
  s.cc.move({0.0f, 0.5f, 0.0f});
  EXPECT_FALSE(s.cc.isGrounded());
  EXPECT_NEAR(s.pos().y, floorY + 0.5f, 1e-4f);

  // Walking off the edge of the floor: no ground under it any more.
  s.player.transform().setPosition({49.0f, 0.0f, 0.0f});
  s.cc.move({0.0f, -0.01f, 0.0f});
  EXPECT_TRUE(s.cc.isGrounded());
  for (int i = 0; i < 5; ++i) s.cc.move({1.0f, -0.01f, 0.0f});
  EXPECT_FALSE(s.cc.isGrounded());
}

TEST(CharacterControllerMove, ClimbsStepsBelowTheStepOffsetAndIsStoppedByHigherOnes) {
  for (const float stepHeight : {0.2f, 0.6f}) {
    SCOPED_TRACE(stepHeight);
    ControllerScene s;
    s.level.addBox({5.0f, stepHeight * 0.5f, 0.0f}, {2.0f, stepHeight * 0.5f, 10.0f});
    s.cc.move({0.0f, -0.01f, 0.0f});
    for (int i = 0; i < 60; ++i) s.cc.move({0.1f, -0.05f, 0.0f});
    if (stepHeight < s.cc.stepOffset) {
      EXPECT_NEAR(s.pos().x, 6.0f, 0.05f);
      EXPECT_NEAR(s.pos().y, stepHeight, 0.05f);
      EXPECT_TRUE(s.cc.isGrounded());
    } else {
      EXPECT_NEAR(s.pos().x, 3.0f - 0.5f, 0.05f);
      EXPECT_NEAR(s.pos().y, 0.0f, 0.05f);
    }
  }
}

TEST(CharacterControllerMove, AStepJustBelowTheOffsetIsClimbedAtAWalkAndStairsAreWalkedUp) {
  // A walk moves a few centimetres a frame; the capsule's round bottom meets a step's edge
  // steeply until its centre is over it, and must still climb. Then a flight of such steps, and
  // a step just over the offset, which stops it.
  struct Case {
    const char* name;
    std::vector<float> steps;  // tops of consecutive 1 m treads from x = 3
    float endX, endY;
  };
  const Case cases[] = {
      {"one step", {0.5f}, 8.0f, 0.5f},
      {"a flight", {0.5f, 1.0f, 1.5f, 2.0f}, 8.0f, 2.0f},
      {"too high", {0.6f}, 2.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ControllerScene s;
    s.cc.stepOffset = 0.55f;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const bool last = i + 1 == c.steps.size();
      // The last tread runs on to x = 12: the landing.
      const float from = 3.0f + float(i), to = last ? 12.0f : from + 1.0f;
      s.level.addBox({(from + to) * 0.5f, c.steps[i] * 0.5f, 0.0f},
                     {(to - from) * 0.5f, c.steps[i] * 0.5f, 10.0f});
    }
    s.cc.move({0.0f, -0.01f, 0.0f});
    for (int i = 0; i < 200 && s.pos().x < 8.0f; ++i) s.cc.move({0.07f, -0.05f, 0.0f});
    EXPECT_NEAR(s.pos().x, c.endX, 0.1f);
    EXPECT_NEAR(s.pos().y, c.endY, 0.05f);
    EXPECT_TRUE(s.cc.isGrounded());
  }
}

TEST(CharacterControllerMove, AControllerPlacedPartlyInsideAWallIsPushedOut) {
  ControllerScene s({2.3f, 0.0f, 0.0f});  // 0.2 into a wall whose face is at 2.5
  s.wallAt(2.5f);
  s.cc.move({0.0f, -0.01f, 0.0f});
  EXPECT_NEAR(s.pos().x, 2.0f, 0.03f);
  EXPECT_TRUE(s.cc.isGrounded());
  // and walking on along the wall works as usual
  for (int i = 0; i < 10; ++i) s.cc.move({0.0f, -0.01f, 0.1f});
  EXPECT_NEAR(s.pos().z, 1.0f, 0.01f);
  EXPECT_NEAR(s.pos().x, 2.0f, 0.03f);
}

TEST(CharacterControllerMove, InactiveControllersStayPutAndBodiesAreObstacles) {
  ControllerScene s;
  s.cc.move({0.0f, -0.01f, 0.0f});
  s.player.setActive(false);
  EXPECT_EQ(s.cc.move({5.0f, 0.0f, 0.0f}), kCollidedNone);
  EXPECT_EQ(s.pos().x, 0.0f);
  s.player.setActive(true);

  // A crate resting on the floor blocks the way like a wall.
  auto& crate = testing_support::makeBox("crate", {3.0f, 0.5f, 0.0f}, glm::vec3(1.0f), true);
  s.w.frames(30);
  for (int i = 0; i < 20; ++i) s.cc.move({0.1f, -0.01f, 0.0f});
  EXPECT_LE(s.pos().x, crate.transform().position().x - 1.0f + 0.01f);
  EXPECT_GT(s.pos().x, 1.5f);
}

}  // namespace
