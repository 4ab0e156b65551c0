// Steady-state frames of the front-end screens allocate nothing: the main menu (coin labels and
// ownership markers every frame, the weapon panel open) and the level selection with a level
// chosen (81 show-or-hide requests a frame).
#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/game_world.h"

namespace {

using testing_support::GameWorld;

TEST(FrontendFrameAllocations, TheMainMenuWithItsShopOpenAllocatesNothing) {
  GameWorld world;
  engine::Prefs::set(game::kScore, 123456);
  engine::Prefs::set(game::kMp5, 1);
  world.startAt("MainMenu");
  ASSERT_TRUE(world.tap("btnWeapons"));
  // Past the ad manager's start-up: the networks' first loads come back after a second.
  world.seconds(3.0);
  alloc::AllocationScope scope;
  world.frames(60);
  EXPECT_EQ(scope.count(), 0u);
}

TEST(FrontendFrameAllocations, TheLevelSelectionShowingALevelAllocatesNothing) {
  GameWorld world;
  game::Preferences::Instance().setLevelUnlock(40);
  world.startAt("LevelSelection");
  ASSERT_TRUE(world.tap("level16"));
  world.frames(30);
  alloc::AllocationScope scope;
  world.frames(60);
  EXPECT_EQ(scope.count(), 0u);
}

}  // namespace
