// The level-1 tutorial in the real play scene, played the way a person plays it: the keyboard
// walks, the right mouse button looks, the on-screen buttons pick up, aim and fire, and taps on
// the health bar, the briefing button, the mission key and the radar finish it; one second after
// the last step the level is complete. Also: the start-of-level banner and the hint go by
// themselves, and a level without tutorial lines has no tutorial.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "game/play/game_manager.h"
#include "game/play/tutorial.h"
#include "tests/content/gameplay_play2_levels.h"
#include "tests/support/gameplay_world.h"

namespace {

using engine::GameObject;
using engine::KeyCode;
using testing_support::GamePlayWorld;
namespace lv = play2_levels;

struct TutorialSceneTest : ::testing::Test {
  GamePlayWorld world;
  int levels = world.useLevels(lv::kLevels);

  engine::InputSystem& input() { return *engine::InputSystem::active(); }
  game::Tutorial& tutorial() { return *engine::findObjectOfType<game::Tutorial>(); }
  bool tipShown(int n) { return world.shown("tutorials/Tip" + std::to_string(n)); }
  // One frame with the key held, then released.
  void press(KeyCode key) {
    input().queueKey(key, true);
    world.frame();
    input().queueKey(key, false);
    world.frame();
  }
  // Looks around with the right mouse button held over free screen.
  void look() {
    input().queueMouseButton(1, true, 640, 420);
    world.frame();
    input().queueMouseMove(700, 420);
    world.frame();
    input().queueMouseButton(1, false, 700, 420);
    world.frame();
  }
  // Performs step k the way its tip says, then waits out the pause before the next tip.
  void perform(int k) {
    switch (k) {
      case 0:
        press(KeyCode::W);
        break;
      case 1:
        look();
        break;
      case 2:
        world.tap("GunPickup");
        break;
      case 3:
        world.tap("Zoom");
        break;
      case 4:
        world.tap("Fire");
        break;
      case 5:
        world.tap("HealthBar");
        break;
      case 6:
        world.tap("btnBriefing");  // opens the briefing again; close it to play on
        world.tap("btnCloseBriefing");
        break;
      case 7:
        world.tap("MissionKey");
        break;
      case 8:
        world.tap("Radar");
        break;
    }
  }
};

TEST_F(TutorialSceneTest, EachStepIsTheActionItsTipTeaches) {
  world.play(lv::Drill);
  world.tap("btnCloseBriefing");
  ASSERT_TRUE(tipShown(1));
  for (int k = 0; k < game::Tutorial::kSteps; ++k) {
    SCOPED_TRACE(k);
    // Before its own step, nothing else moves the tutorial on (the same inputs were used above).
    ASSERT_EQ(tutorial().count, k);
    perform(k);
    EXPECT_EQ(tutorial().count, k + 1);
    EXPECT_FALSE(tipShown(k + 1));
    world.seconds(1.05);
    if (k + 1 < game::Tutorial::kSteps) {
      EXPECT_TRUE(tipShown(k + 2));
    }
  }
  EXPECT_TRUE(game::GameManager::instance->completed());
  EXPECT_TRUE(world.shown("pnLevelComplete"));
  EXPECT_TRUE(world.log().contains("First Click1"));
}

TEST_F(TutorialSceneTest, WalkingOverTheRifleIsAPickUpToo) {
  world.play(lv::Drill);
  world.tap("btnCloseBriefing");
  perform(0);
  world.seconds(1.05);
  perform(1);
  world.seconds(1.05);
  world.putPlayerAt(world.object("Weapon").transform().position());
  world.frames(3);
  EXPECT_EQ(tutorial().count, 3);
}

TEST_F(TutorialSceneTest, TheBannerAndTheHintGoByThemselves) {
  world.play(lv::Range);
  EXPECT_TRUE(world.shown("txtMissionStart"));
  EXPECT_TRUE(world.shown("pnHint/txtHint"));
  world.seconds(0.85);
  EXPECT_FALSE(world.shown("txtMissionStart"));
  EXPECT_TRUE(world.shown("pnHint"));
  world.seconds(3.3);
  EXPECT_FALSE(world.shown("pnHint"));
  EXPECT_EQ(engine::findObjectOfType<game::Tutorial>(), nullptr);  // no tutorial lines here
  EXPECT_FALSE(world.shown("tutorials/Tip1"));
}

}  // namespace
