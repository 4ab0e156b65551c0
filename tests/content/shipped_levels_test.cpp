// The levels that ship: they pass the content check, and they keep the promises the game makes
// about them (one for every level button, a gentle tutorial first, every mission type at least
// twice, no enemy in sight at the start, each mission type growing harder).
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/level_catalog.h"
#include "game/frontend/level_selection.h"

namespace {

using content::LevelFile;

const std::filesystem::path kShipped =
    std::filesystem::path(VELMORA_SOURCE_DIR) / "content" / "levels";

class ShippedLevels : public ::testing::Test {
 protected:
  void SetUp() override {
    levels_ = content::loadLevels(kShipped, errors_);
    for (const content::ContentError& e : errors_) ADD_FAILURE() << e.format();
    ASSERT_FALSE(levels_.empty());
  }
  std::vector<content::ContentError> errors_;
  std::vector<LevelFile> levels_;
};

TEST_F(ShippedLevels, PassTheContentCheckNumberedOneToN) {
  std::ostringstream out;
  EXPECT_EQ(content::checkContent(kShipped, out), 0);
  EXPECT_EQ(out.str(), std::to_string(levels_.size()) + " levels OK\n");
  std::set<std::string> titles;
  for (std::size_t i = 0; i < levels_.size(); ++i) {
    EXPECT_EQ(levels_[i].number, int(i) + 1);
    EXPECT_TRUE(titles.insert(levels_[i].title).second) << "title used twice: " << levels_[i].title;
  }
}

// The level selection shows a button for every level of the campaign; each one must open a level.
TEST_F(ShippedLevels, FillEveryButtonOfTheLevelSelection) {
  EXPECT_EQ(levels_.size(), std::size_t(game::LevelSelection::kDisplayedLevels));
}

TEST_F(ShippedLevels, EveryMissionTypeAtLeastTwice) {
  std::map<game::Mission, int> count;
  for (const LevelFile& l : levels_) ++count[l.mission];
  for (const game::MissionInfo& m : game::kMissions) {
    EXPECT_GE(count[m.mission], 2) << m.name;
  }
}

TEST_F(ShippedLevels, LevelOneIsAGentleTutorial) {
  const LevelFile& first = levels_.front();
  EXPECT_EQ(first.mission, game::Mission::Mission1);
  EXPECT_EQ(first.tutorial.size(), std::size_t(content::kTutorialSteps));
  EXPECT_LE(first.enemies.size(), 3u);
  EXPECT_FALSE(first.countdown);
  EXPECT_LE(first.width * first.height, 200);
  for (std::size_t i = 1; i < levels_.size(); ++i) {
    EXPECT_TRUE(levels_[i].tutorial.empty()) << levels_[i].fileName;
  }
}

TEST_F(ShippedLevels, NoEnemyInSightOfTheSpawnAtTheStart) {
  for (const LevelFile& l : levels_) {
    SCOPED_TRACE(l.fileName);
    const content::Placement& p = *l.spawn;
    for (const content::Placement& e : l.enemies) {
      EXPECT_FALSE(l.inSight(p.column, p.row, e.column, e.row))
          << "enemy at " << l.mapLine + e.row << ":" << e.column + 1;
    }
    // Soldiers stand in plain view only where the player cannot move.
    if (l.mission == game::Mission::Mission3) continue;
    for (const content::Placement& s : l.soldiers) {
      EXPECT_FALSE(l.inSight(p.column, p.row, s.column, s.row))
          << "soldier at " << l.mapLine + s.row << ":" << s.column + 1;
    }
    // Nor through a gap the grid walk above counts as closed (a ray grazing a wall's corner),
    // within the enemy's own sight.
    for (const content::Placement& e : content::enemiesSeeingSpawn(l))
      ADD_FAILURE() << "sees the spawn: " << l.mapLine + e.row << ":" << e.column + 1;
  }
}

// A coin or a weapon on the floor that no walk reaches is only a tease. The checker asks this of
// levels with heights only, so older level files still load; the shipped ones all keep it.
TEST_F(ShippedLevels, EveryCoinAndWeaponOnTheFloorCanBeWalkedTo) {
  for (const LevelFile& l : levels_) {
    if (!game::missionInfo(l.mission).canMove) continue;
    SCOPED_TRACE(l.fileName);
    const std::vector<int> steps = l.walkSteps(l.spawn->column, l.spawn->row);
    for (const auto* list : {&l.coins, &l.weaponPickups}) {
      for (const content::Placement& p : *list) {
        EXPECT_GE(steps[std::size_t(p.row * l.width + p.column)], 0)
            << "cannot be reached: " << l.mapLine + p.row << ":" << p.column + 1;
      }
    }
  }
}

// Every level is built when the play scene loads, so each one stays small and its fight moderate.
TEST_F(ShippedLevels, StayWithinFortyByFortyCellsAndFourteenFoes) {
  for (const LevelFile& l : levels_) {
    SCOPED_TRACE(l.fileName);
    EXPECT_LE(l.width, 40);
    EXPECT_LE(l.height, 40);
    EXPECT_LE(l.enemies.size() + l.soldiers.size(), 14u);
  }
}

// The checker measures the walk to a timed level's goal against its mission's own countdown; a
// level's "countdown:" may be shorter, and then the goal must lie within half of that one too.
TEST_F(ShippedLevels, GoalsLieWithinHalfOfTheLevelsOwnCountdown) {
  for (const LevelFile& l : levels_) {
    if (!l.countdown || l.goals.empty()) continue;
    SCOPED_TRACE(l.fileName);
    const std::vector<int> steps = l.walkSteps(l.spawn->column, l.spawn->row);
    int nearest = -1;
    for (const content::Placement& g : l.goals) {
      const int s = steps[std::size_t(g.row * l.width + g.column)];
      if (s >= 0 && (nearest < 0 || s < nearest)) nearest = s;
    }
    ASSERT_GE(nearest, 0);
    EXPECT_LE(float(nearest) * l.cell,
              content::kPlanningRunSpeed * float(*l.countdown) * content::kTimedRunShare);
  }
}

TEST_F(ShippedLevels, EachMissionTypeGrowsHarder) {
  std::map<game::Mission, std::size_t> hostiles;  // of the last level seen of each type
  for (const LevelFile& l : levels_) {
    const std::size_t now = l.enemies.size() + l.soldiers.size();
    auto [it, first] = hostiles.emplace(l.mission, now);
    if (!first) {
      EXPECT_GE(now, it->second) << l.fileName << " has fewer enemies than the "
                                 << game::missionName(l.mission) << " level before it";
      it->second = now;
    }
  }
}

}  // namespace
