// The play-test bot on a level built to trap it: two soldiers, each reached only by a way that
// starts off towards the other one, so a bot that always hunts the soldier nearest in a straight
// line turns back at every step and never reaches either.
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "content/level_catalog.h"
#include "tests/support/gameplay_world.h"
#include "tests/support/temp_dir.h"

namespace {

// From the spawn the soldier in the lower strip is nearer, but its strip opens at the west end;
// walking west makes the soldier of the upper strip (which opens at the east end) the nearer.
const std::string kCrossedWays =
    "mission: Mission6\n"
    "title: Crossed Ways\n"
    "briefing: Two soldiers, each reached by the way that starts off towards the other.\n"
    "map:\n"
    "###################\n"
    "#S................#\n"
    "#################.#\n"
    "#..............S#.#\n"
    "#.###############.#\n"
    "#.......P.........#\n"
    "###################\n";

TEST(Autoplay, KeepsHuntingTheSoldierItSetOutForAndWinsTheCrossedWays) {
  support::TempDir dir("velmora-autoplay");
  std::ofstream(dir / "01.level") << kCrossedWays;
  // The play scene and the bot read the same folder, as with --content-dir.
  testing_support::GamePlayWorld world({}, {}, {dir.path()});

  app::AutoplayOptions options;
  options.levelsDir = dir.path();
  options.level = 1;
  options.limitSeconds = 90.0;
  std::ostringstream out;
  EXPECT_EQ(app::runAutoplay(
                world.engine(), [&world] { world.frame(); }, options, out),
            0)
      << out.str();
  EXPECT_NE(out.str().find("autoplay: level 1 (Crossed Ways) won in"), std::string::npos)
      << out.str();
}

}  // namespace
