// The scene behaviours on small fixtures: the follower's 3.0 and followRange edges and its latch;
// two time-scale keys in one frame; the wheel's axes in x, y, z order; the rotator's swipe (which
// snaps the heading and drops the idle spin) and its idle spin.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/ui/event_system.h"
#include "game/play/camera_rotator.h"
#include "game/play/key_press_paused.h"
#include "game/play/player_follower.h"
#include "game/play/ponit.h"
#include "game/play/wheel_mover.h"
#include "kits/touch/touch_axes.h"
#include "tests/support/physics_scene.h"
#include "tests/support/test_world.h"

namespace {

using engine::GameObject;
using engine::KeyCode;

// For unit quaternions the dot product is the cosine of half the angle, so a dot of 0.7071 gives 2
// * 45 = 90 degrees. The abs treats q and -q as the one rotation they are, and the min keeps a
// rounded dot just above 1 from turning acos into NaN.
float angleBetween(glm::quat a, glm::quat b) {
  return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

// ---- PlayerFollower -------------------------------------------------------------------------

class FollowerTest : public ::testing::Test {
 protected:
  // A follower at the origin on a floor, its target `distance` away along +x.
  void build(float distance, int followRange = 20) {
    // The pointers are null until this runs, and a second build in one test points them at the new
    // scene's objects.
    world.loadScene("Follow", [&] {
      testing_support::makeFloor();
      target = &GameObject::create("Target");
      target->transform().setPosition({distance, 0.0f, 0.0f});
      GameObject& go = GameObject::create("Follower");
      auto& controller = go.addComponent<engine::CharacterController>();
      controller.center = {0.0f, 1.0f, 0.0f};
      anim = &go.addComponent<engine::Animation>();
      // With automatic play off, whatever isPlaying reports was started by the follower.
      anim->setPlayAutomatically(false);
      follower = &go.addComponent<game::PlayerFollower>();
      follower->Idle = clip("Idle");
      follower->Walk = clip("Walk");
      follower->targetPlayer = target;
      follower->followRange = followRange;
    });
  }
  static std::shared_ptr<const engine::AnimationClip> clip(std::string name) {
    auto c = std::make_shared<engine::AnimationClip>(std::move(name));
    // The constant scale gives the clip half a second of length without changing the follower's
    // look or position. The length matters: a clip played once must still be playing after one
    // frame and be over after sixty.
    c->addCurve("", engine::AnimationClip::Property::Scale,
                {{0.0f, glm::vec3(1.0f)}, {0.5f, glm::vec3(1.0f)}});
    return c;
  }
  glm::vec3 position() const { return follower->transform().position(); }
  bool walking() const { return anim->isPlaying("Walk"); }

  testing_support::PhysicsTestWorld world;  // one frame is one physics step
  GameObject* target = nullptr;
  engine::Animation* anim = nullptr;
  game::PlayerFollower* follower = nullptr;
};

// Both edges are inclusive: exactly 3 already stops it, and exactly 20 with a followRange of 20
// still counts as in range.
TEST_F(FollowerTest, ATargetExactlyThreeAwayStopsItAndOneExactlyAtFollowRangeIsFollowed) {
  build(3.0f);
  world.frame();
  EXPECT_TRUE(follower->isNear);
  EXPECT_FALSE(walking());
  EXPECT_TRUE(anim->isPlaying("Idle"));
  EXPECT_EQ(position(), glm::vec3(0.0f));  // a stopped follower is not moved at all
  EXPECT_TRUE(world.log().contains("Distance: 3.000000"));

  build(20.0f, 20);
  // Cleared after the second build, so the line looked for below can only come from the frame that
  // follows.
  world.log().clear();
  world.frame();
  EXPECT_FALSE(follower->isNear);
  EXPECT_TRUE(walking());
  EXPECT_TRUE(world.log().contains("InSide Outer IF"));
}

TEST_F(FollowerTest, OnceStoppedItNeverWalksAgainButIdlesWhenTheTargetComesNear) {
  build(10.0f);
  world.frames(2);  // the first step lands it on the floor; then it walks
  EXPECT_TRUE(world.log().contains("Inside Inner IF"));
  // The bound of 50 frames makes a follower that never arrives fail at the assertion below instead
  // of looping for ever.
  for (int i = 0; i < 50 && !follower->isNear; ++i) world.frame();
  ASSERT_TRUE(follower->isNear);
  glm::vec3 flat = position() - target->transform().position();
  flat.y = 0.0f;
  EXPECT_LE(glm::length(flat), 3.0f);
  EXPECT_GT(position().x, 5.0f);  // it walked towards the target

  const glm::vec3 stopped = position();
  // The follower stopped at most 3 away, so the target is now at most 13 away: beyond the stop
  // distance but well inside the range of 20. Only the latch keeps it from walking.
  target->transform().setPosition(target->transform().position() + glm::vec3(10, 0, 0));
  world.frames(60);
  EXPECT_EQ(position(), stopped);
  EXPECT_FALSE(walking());
  EXPECT_FALSE(anim->isPlaying());  // Idle, played once, has ended

  // Four units is still outside the stop distance of 3, yet it is near enough for Idle to be
  // played again, without any movement.
  target->transform().setPosition(stopped + glm::vec3(4, 0, 0));
  world.frame();
  EXPECT_TRUE(anim->isPlaying("Idle"));
  EXPECT_EQ(position(), stopped);
}

TEST_F(FollowerTest, WithFollowRangeBelowFiveATargetBetweenLatchesWithoutAWalk) {
  // At 4.5 the target is neither within 3 nor within the followRange of 4, and that alone sets
  // isNear. The later move to 3.5 lies between the two limits, where a follower not yet latched
  // would walk.
  build(4.5f, 4);
  world.frames(10);
  EXPECT_TRUE(follower->isNear);
  EXPECT_EQ(position(), glm::vec3(0.0f));
  target->transform().setPosition({3.5f, 0.0f, 0.0f});  // now within range: the latch holds
  world.frames(10);
  EXPECT_EQ(position(), glm::vec3(0.0f));
  EXPECT_FALSE(walking());
}

// ---- KeyPressPaused -------------------------------------------------------------------------

class TimeKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::installUi(world.engine());
    world.loadScene("Keys",
                    [] { GameObject::create("Keys").addComponent<game::KeyPressPaused>(); });
    world.frame();
  }
  // All presses are queued before one frame, so they go down together. The releases get a frame of
  // their own, so that a key used again in the next case counts as newly pressed.
  void pressTogether(std::initializer_list<KeyCode> keys) {
    auto& input = *engine::InputSystem::active();
    for (KeyCode k : keys) input.queueKey(k, true);
    world.frame();
    for (KeyCode k : keys) input.queueKey(k, false);
    world.frame();
  }
  testing_support::TestWorld world;
};

TEST_F(TimeKeysTest, TheKeyEarlierInTheTableWinsAndNoKeyChangesNothing) {
  struct Case {
    std::initializer_list<KeyCode> keys;
    float scale;
  };
  // The rows share one world and run in order, so each starts from the scale the row before left.
  // The last row expects 1.0 only because Alpha0 has just set it, and the Alpha0 row also shows
  // that keys still work at scale 0.
  const Case cases[] = {
      {{KeyCode::Alpha9}, 0.3f},
      {{KeyCode::Alpha0, KeyCode::Alpha8}, 0.05f},
      {{KeyCode::Alpha0, KeyCode::Alpha9}, 0.3f},
      {{KeyCode::Alpha9, KeyCode::Alpha7}, 0.0f},
      {{KeyCode::Alpha0}, 1.0f},
      {{KeyCode::Alpha1, KeyCode::Space}, 1.0f},  // not one of the four: unchanged
  };
  for (const Case& c : cases) {
    pressTogether(c.keys);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.scale);
  }
  engine::Time::setTimeScale(0.0f);  // the pause button's freeze: held while no key goes down
  world.frames(5);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
}

// ---- WheelMover -----------------------------------------------------------------------------

TEST(WheelMoverTest, TurnsAboutItsOwnXThenYThenZByTheSameAnglePerFrame) {
  testing_support::TestWorld world;
  // A tilted start makes turning about the wheel's own axes differ from turning about the world's.
  const glm::quat start = glm::angleAxis(glm::radians(30.0f), glm::normalize(glm::vec3(1, 2, 0)));
  GameObject *all = nullptr, *none = nullptr, *back = nullptr;
  world.loadScene("Wheels", [&] {
    auto wheel = [&](const char* name, bool on, float direction) {
      GameObject& go = GameObject::create(name);
      go.transform().setRotation(start);
      auto& w = go.addComponent<game::WheelMover>();
      w.X = w.Y = w.Z = on;
      w.turnSpeed = 12.0f;
      w.direction = direction;
      return &go;
    };
    all = wheel("All", true, 1.0f);
    none = wheel("None", false, 1.0f);
    back = wheel("Back", true, -1.0f);
  });
  world.frame();
  auto turn = [](float deg, glm::vec3 axis) { return glm::angleAxis(glm::radians(deg), axis); };
  const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // Multiplying on the right turns about the object's own axes, each as left by the turn before.
  // At 12 degrees an axis, the x, y, z and z, y, x orders end roughly four degrees apart, far
  // above the 0.5 checked below.
  const glm::quat xyz = start * turn(12, x) * turn(12, y) * turn(12, z);
  const glm::quat zyx = start * turn(12, z) * turn(12, y) * turn(12, x);
  EXPECT_LT(angleBetween(all->transform().rotation(), xyz), 0.01f);
  EXPECT_GT(angleBetween(all->transform().rotation(), zyx), 0.5f);  // the order shows
  EXPECT_LT(angleBetween(none->transform().rotation(), start), 0.01f);
  // A direction of -1 negates each angle but keeps the x, y, z order, so this is not the inverse
  // of the forward turn, which would need z, y, x.
  EXPECT_LT(angleBetween(back->transform().rotation(),
                         start * turn(-12, x) * turn(-12, y) * turn(-12, z)),
            0.01f);
  world.frames(9);  // per frame, whatever the frame time
  EXPECT_LT(angleBetween(none->transform().rotation(), start), 0.01f);
}

// ---- CameraRotator --------------------------------------------------------------------------

// Publishes the swipe axis in its update, before the rotator's (it is created first).
class SwipeFeeder : public engine::Component {
  VM_COMPONENT(SwipeFeeder)
 public:
  float value = 0.0f;
  void update() override {
    // A value of 0 leaves the axis alone, which is how a test leaves the object untouched. Any
    // other value is published again each frame until the test changes it.
    if (value != 0.0f) engine::Input::setAxis(touch::kMouseX, value);
  }
};

class RotatorTest : public ::testing::Test {
 protected:
  void build(float speedRotator) {
    engine::installUi(world.engine());
    world.loadScene("Rotator", [&] {
      GameObject& go = GameObject::create("Showpiece");
      feeder = &go.addComponent<SwipeFeeder>();
      rotator = &go.addComponent<game::CameraRotator>();
      rotator->speedRotator = speedRotator;
      go.transform().setEulerAngles({20.0f, 30.0f, 10.0f});  // tilted
    });
  }
  glm::quat rotation() const { return rotator->transform().rotation(); }
  testing_support::TestWorld world;
  SwipeFeeder* feeder = nullptr;
  game::CameraRotator* rotator = nullptr;
};

TEST_F(RotatorTest, ASwipeSetsTheHeadingToMinusYawAndClearsAnyTilt) {
  build(0.0f);
  // Read before the frame, because the swipe resets the rotation and its x with it. This is the
  // raw quaternion component, not an angle.
  const float qx = rotation().x;
  feeder->value = 1.5f;
  world.frame();
  // The swipe counts double: 1.5 gives 3 degrees, plus the x component times the frame time, which
  // is never more than the frame time itself.
  const float expected = 1.5f * 2.0f + qx * engine::Time::deltaTime();
  EXPECT_NEAR(rotator->yaw, expected, 1e-5f);
  EXPECT_LT(angleBetween(rotation(), engine::Transform::fromEuler({0, -rotator->yaw, 0})), 0.01f);
}

TEST_F(RotatorTest, UntouchedItSpinsAtSpeedRotatorAndTheNextSwipeDropsThatSpin) {
  build(90.0f);
  const glm::quat before = rotation();
  world.seconds(1.0);
  // One second at 90 degrees per second; the 2 degrees allow for the second not falling exactly on
  // a frame.
  EXPECT_NEAR(angleBetween(before, rotation()), 90.0f, 2.0f);
  // About its own up axis: the tilt is kept while idle.
  const glm::vec3 upBefore = before * glm::vec3(0, 1, 0);
  // A dot of 1 means the two up vectors are parallel, so the spin left the up axis where it was.
  EXPECT_NEAR(glm::dot(upBefore, rotation() * glm::vec3(0, 1, 0)), 1.0f, 1e-4f);

  feeder->value = 0.5f;
  world.frame();
  EXPECT_LT(angleBetween(rotation(), engine::Transform::fromEuler({0, -rotator->yaw, 0})), 0.01f);
  // A swipe of 0.5 gives a yaw of about 1 degree. Had the idle spin been added to yaw, it would be
  // near 91.
  EXPECT_LT(std::abs(rotator->yaw), 1.1f);  // the 90 degrees gained while idle are gone
}

TEST_F(RotatorTest, WithNoIdleSpeedAnUntouchedObjectStaysStill) {
  build(0.0f);
  const glm::quat before = rotation();
  world.seconds(2.0);
  EXPECT_LT(angleBetween(before, rotation()), 1e-3f);
  // Exactly zero: the small x component term seen in the swipe test must not build up while
  // nothing is swiped, even though the object is tilted.
  EXPECT_EQ(rotator->yaw, 0.0f);
}

TEST(PonitTest, AssignedIsClearedWhenTheSceneStarts) {
  testing_support::TestWorld world;
  game::Ponit* point = nullptr;
  world.loadScene("Points", [&] {
    point = &GameObject::create("Point").addComponent<game::Ponit>();
    // Set while the scene is being built, before its first frame, so a true value stored in a
    // scene does not survive the start.
    point->Assigned = true;
  });
  world.frame();
  EXPECT_FALSE(point->Assigned);
}

}  // namespace
