// The one table of mission rules (game::kMissions) and what the level format reads from it: the
// tiles each mission allows and the checker's rules follow the game's row, not a copy of it.
#include <gtest/gtest.h>

#include "content/level_file.h"
#include "game/play/mission.h"

namespace {

using content::TileKind;
using game::Mission;
using game::Objective;

bool allows(TileKind kind, Mission m) {
  return (content::tileInfo(kind).missions & content::missionBit(m)) != 0;
}

TEST(MissionTable, TheLevelFormatReadsEachMissionsRowOfTheGamesTable) {
  for (const game::MissionInfo& m : game::kMissions) {
    const content::MissionRules& rules = content::missionRules(m.mission);
    EXPECT_EQ(rules.mission, m.mission);
    EXPECT_EQ(rules.countdown(), m.countdownSeconds) << m.name;
    EXPECT_EQ(allows(TileKind::WeaponPickup, m.mission), m.armed) << m.name;
    EXPECT_EQ(allows(TileKind::Soldier, m.mission), m.objective == Objective::KillSoldiers)
        << m.name;
    EXPECT_EQ(allows(TileKind::Vehicle, m.mission), m.objective == Objective::ReachVehicle)
        << m.name;
    EXPECT_EQ(allows(TileKind::Bomb, m.mission), m.objective == Objective::PlantBomb) << m.name;
    EXPECT_EQ(allows(TileKind::Goal, m.mission), m.objective == Objective::Report) << m.name;
    EXPECT_EQ(rules.soldiersInSightOfSpawn(), game::killsSoldiers(m.mission) && !m.canMove)
        << m.name;
  }
}

TEST(MissionTable, KeepsTheRulesTheGameHasAlwaysHad) {
  // The vehicle and bomb missions leave the player unarmed; the sniper mission keeps them still.
  EXPECT_FALSE(game::missionInfo(Mission::Mission2).armed);
  EXPECT_FALSE(game::missionInfo(Mission::Mission5).armed);
  EXPECT_FALSE(game::missionInfo(Mission::Mission3).canMove);
  EXPECT_EQ(game::missionInfo(Mission::Mission2).countdownSeconds, 30);
  EXPECT_EQ(game::missionInfo(Mission::Mission4).countdownSeconds, 120);
  EXPECT_TRUE(game::killsSoldiers(Mission::Mission3));
  EXPECT_TRUE(game::killsSoldiers(Mission::Mission6));
  // Scene data may hold any int: an unknown value behaves as the plain mission.
  EXPECT_EQ(game::missionInfo(static_cast<Mission>(42)).mission, Mission::Mission1);
}

}  // namespace
