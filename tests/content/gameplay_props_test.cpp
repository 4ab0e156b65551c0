// The scene behaviours in the real play scene: the follower walks up to the player on the floor
// and stays once it has arrived; the vehicle's wheels turn about their axles; the display turns
// while nobody swipes; the time-scale keys work in play.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "game/play/camera_rotator.h"
#include "game/play/player_follower.h"
#include "game/play/ponit.h"
#include "game/play/tags.h"
#include "game/play/wheel_mover.h"
#include "tests/content/gameplay_play2_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;
namespace lv = play2_levels;

struct PropsSceneTest : ::testing::Test {
  GamePlayWorld world;
  // Declared after world because members are initialised in order and this initialiser calls into
  // it.
  int levels = world.useLevels(lv::kLevels);

  // Looked up by tag on each call and dereferenced unchecked, so a test must call world.play
  // first.
  GameObject& player() { return *GameObject::findWithTag(game::kPlayerTag); }
  // Distance along the floor: the height difference is zeroed, so a follower that sank would still
  // measure as close.
  float followerDistance(const GameObject& follower) {
    glm::vec3 d = follower.transform().position() - player().transform().position();
    d.y = 0.0f;
    return glm::length(d);
  }
};

TEST_F(PropsSceneTest, TheFollowerWalksUpToThePlayerAndThenStays) {
  world.play(lv::Range);
  GameObject& follower = world.object("Follower");
  const float start = followerDistance(follower);
  ASSERT_GT(start, 3.0f);
  world.seconds(2.0);
  auto& f = *follower.getComponent<game::PlayerFollower>();
  EXPECT_TRUE(f.isNear);
  EXPECT_LE(followerDistance(follower), 3.5f);
  // Checked separately because followerDistance ignores height.
  EXPECT_GT(follower.transform().position().y, -0.1f);  // on the floor, not through it

  const glm::vec3 stopped = follower.transform().position();
  // The follower is at most 3.5 from the player, so a 10 unit shift leaves a gap of at least 6.5.
  // A follower that set off again would show up as movement within the next second.
  world.putPlayerAt(player().transform().position() + glm::vec3(10, 0, 0));
  world.seconds(1.0);
  EXPECT_NEAR(glm::distance(follower.transform().position(), stopped), 0.0f, 1e-4f);
}

TEST_F(PropsSceneTest, TheVehiclesWheelsTurnAboutTheirAxles) {
  world.play(lv::Garage);
  GameObject& vehicle = world.object("Vehicle");
  std::vector<GameObject*> wheels;
  // Looks at the direct children of Body only; parts without a WheelMover are skipped.
  for (GameObject* part : vehicle.child("Body")->children())
    if (part->getComponent<game::WheelMover>()) wheels.push_back(part);
  ASSERT_EQ(wheels.size(), 4u);
  // World-space direction taken before the turn. A rotation about this axis leaves it unchanged,
  // so its dot product with the later one stays 1.
  const glm::vec3 axle = wheels[0]->transform().right();
  const glm::quat before = wheels[0]->transform().rotation();
  world.frame();
  const glm::quat after = wheels[0]->transform().rotation();
  // The dot product of two unit quaternions is the cosine of half the angle between them, so below
  // 0.9999 means more than about 1.6 degrees in one frame. The absolute value is needed because q
  // and -q are the same rotation.
  EXPECT_LT(std::abs(glm::dot(before, after)), 0.9999f);                     // it turned
  EXPECT_NEAR(glm::dot(wheels[0]->transform().right(), axle), 1.0f, 1e-4f);  // about the axle
}

TEST_F(PropsSceneTest, TheDisplayTurnsWhileUntouchedAndTheSpawnIsAPoint) {
  world.play(lv::Range);
  auto* piece = engine::findObjectOfType<game::CameraRotator>();
  ASSERT_NE(piece, nullptr);
  const glm::vec3 before = piece->transform().forward();
  world.seconds(1.0);
  // Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp. After
  // one second the angle in degrees equals the speed in degrees per second, as long as it stays
  // under 180.
  const float turned = glm::degrees(
      std::acos(glm::clamp(glm::dot(before, piece->transform().forward()), -1.0f, 1.0f)));
  EXPECT_NEAR(turned, piece->speedRotator, 2.0f);
  auto* point = engine::findObjectOfType<game::Ponit>();
  ASSERT_NE(point, nullptr);
  EXPECT_FALSE(point->Assigned);
}

TEST_F(PropsSceneTest, TheTimeScaleKeysWorkInPlay) {
  world.play(lv::Range);
  engine::InputSystem& input = *engine::InputSystem::active();
  input.queueKey(engine::KeyCode::Alpha9, true);
  world.frame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.3f);
  // The release of 9 is queued with the press of 0, so one frame handles both.
  input.queueKey(engine::KeyCode::Alpha9, false);
  input.queueKey(engine::KeyCode::Alpha0, true);
  world.frame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
