// The play-test bot's own work between frames (what it sees, plans and does with its fingers)
// allocates nothing once it is under way, on a shipped level it hunts, fights and wins. Only the
// bot is counted: the frames it steps are left out of the count.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "engine/physics/physics_world.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/gameplay_world.h"

namespace {

TEST(BotAllocations, TheBotsThinkingBetweenFramesAllocatesNothing) {
  if (!alloc::countsMalloc()) GTEST_SKIP() << "the sanitizer's runtime owns malloc";
  testing_support::GamePlayWorld world;
  app::AutoplayOptions options;
  options.level = 2;  // Warehouse Sweep: four enemies to hunt down room by room
  options.limitSeconds = 200.0;
  std::ostringstream out;
  constexpr int kWarmUpFrames = 120;
  int frames = 0;
  // Counting starts as a frame ends and stops as the next begins: what is counted is the bot's.
  std::optional<alloc::ProcessAllocations> all;
  std::uint64_t bot = 0;
  std::string where;
  const auto step = [&] {
    if (all) {
      if (all->count() > 0 && where.empty()) where = all->where();
      bot += all->count();
      all.reset();
    }
    world.frame();
    // Objects the frame made (a dropped weapon, a body) enter the physics at the next query: the
    // frame's own work, done here rather than inside the bot's first sight ray.
    if (engine::PhysicsWorld* physics = engine::PhysicsWorld::current()) physics->flushPending();
    if (++frames >= kWarmUpFrames) all.emplace();
  };
  EXPECT_EQ(app::runAutoplay(world.engine(), step, options, out), 0) << out.str();
  all.reset();
  EXPECT_GT(frames, kWarmUpFrames + 600) << "the bot won too soon to tell";
  EXPECT_EQ(bot, 0u) << "the bot allocated between frames; the first:\n" << where;
}

}  // namespace
