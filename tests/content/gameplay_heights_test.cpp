// Heights in the real play scene: holding the forward key walks the player up a flight of stairs
// and a ramp on to a raised floor, where it stands (and reaches the goal there), and along the
// ground under a deck; the raised floors are the level's static body.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/physics/static_geometry.h"
#include "game/play/tags.h"
#include "kits/shooter/nav_grid.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using testing_support::GamePlayWorld;

// Level 1: east from the spawn, four stairs (0.5 to 2 units), a two-cell ramp to a floor 4 units
// up and the goal on it. Level 2: a corridor under a deck, the goal beyond it.
const std::vector<std::string> kLevels = {
    R"(mission: Mission1
title: Stairs
briefing: Up the stairs to the flag.
facing: 90
map:
##############
#P..........G#
##############
heights:
#
#..1234//8888
)",
    R"(mission: Mission1
title: Under
briefing: Along the ground under the bridge.
facing: 90
map:
###########
#P.......G#
###########
heights:
#
#...aaa
)",
};

class HeightsSceneTest : public ::testing::Test {
 protected:
  void play(int level) {
    world.useLevels(kLevels);
    world.play(level);
    world.tap("btnCloseBriefing");
    player = GameObject::findWithTag(game::kPlayerTag);
    ASSERT_NE(player, nullptr);
  }
  glm::vec3 feet() const { return player->transform().position(); }
  // Holds the forward key until the player is past `x` or the time is up.
  void walkEastTo(float x, double limit) {
    auto* input = world.engine().system<engine::InputSystem>();
    input->queueKey(engine::KeyCode::W, true);
    for (double t = 0.0; t < limit && feet().x < x; t += 0.1) world.seconds(0.1);
    input->queueKey(engine::KeyCode::W, false);
    world.frames(2);
  }

  GamePlayWorld world;
  GameObject* player = nullptr;
};

TEST_F(HeightsSceneTest, ThePlayerWalksUpTheStairsAndTheRampAndStandsOnTheUpperFloor) {
  play(1);
  world.seconds(0.3);
  EXPECT_NEAR(feet().y, 0.0f, 0.05f);
  // The stairs' treads and the raised floor are boxes of the level's one static body.
  const auto* body = world.object("Level01/Geometry").getComponent<engine::StaticGeometry>();
  ASSERT_NE(body, nullptr);
  bool raised = false;
  for (const auto& box : body->boxes())
    raised = raised || std::abs(box.center.y + box.halfExtents.y - 4.0f) < 1e-3f;
  EXPECT_TRUE(raised) << "a box whose top is the upper floor";

  walkEastTo(13.0f, 12.0);  // the middle of the fourth stair (x 12 to 14), 2 units up
  EXPECT_NEAR(feet().y, 2.0f, 0.1f);
  walkEastTo(16.0f, 6.0);  // half way up the ramp (x 14 to 18)
  EXPECT_GT(feet().y, 2.0f);
  EXPECT_LT(feet().y, 4.0f);
  walkEastTo(24.0f, 6.0);  // the upper floor, by the goal
  EXPECT_NEAR(feet().y, 4.0f, 0.1f);
  world.seconds(0.5);
  EXPECT_NEAR(feet().y, 4.0f, 0.1f) << "it stands there";
  EXPECT_EQ(world.log().count("Level Complete"), 1) << "the goal up there is reached";
}

TEST_F(HeightsSceneTest, ThePlayerWalksUnderADeckAndTheWalkGridHasBothFloors) {
  play(2);
  world.seconds(0.3);
  walkEastTo(19.0f, 10.0);  // under the deck (x 8 to 14) and on to the goal (x 18 to 20)
  world.seconds(0.5);
  EXPECT_NEAR(feet().y, 0.0f, 0.05f) << "on the ground, never on the deck above";
  EXPECT_EQ(world.log().count("Level Complete"), 1);
  const auto* grid = world.object("Level02").getComponent<shooter::NavGrid>();
  ASSERT_NE(grid, nullptr);
  const shooter::NavGrid::Cell under = grid->cellAt({11.0f, 0.0f, 3.0f});
  EXPECT_EQ(grid->layers(under), 2);
  EXPECT_FLOAT_EQ(grid->groundAt({11.0f, 4.9f, 3.0f}), 5.0f);
  EXPECT_FLOAT_EQ(grid->groundAt({11.0f, 0.1f, 3.0f}), 0.0f);
}

}  // namespace
