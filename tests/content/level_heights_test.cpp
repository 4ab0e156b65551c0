// Levels with height: the "heights:" rows (raised floors, stairs, ramps, decks), the exact
// position and message of every bad one, and the checker's walk over them (an enemy on a ledge
// nobody can climb to fails the level; stairs mend it).
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/level_file.h"

namespace {

using content::ContentError;
using content::LevelFile;
using content::parseLevel;

constexpr const char* kHeader =
    "mission: Mission1\n"
    "title: Heights\n"
    "briefing: Up the stairs.\n";

// A header, a map (line 5 is its first row) and the height rows (from line 6 + map rows).
std::string level(const std::string& map, const std::string& heights,
                  const std::string& moreHeader = "") {
  return std::string(kHeader) + moreHeader + "map:\n" + map +
         (heights.empty() ? "" : "heights:\n" + heights);
}

std::optional<LevelFile> parse(const std::string& text, std::vector<ContentError>& errors) {
  return parseLevel(text, "12.level", errors);
}

std::string joined(const std::vector<ContentError>& errors) {
  std::string out;
  for (const ContentError& e : errors) out += e.format() + "\n";
  return out;
}

// Map rows 5-8, height rows 10-13.
const std::string kRoom =
    "########\n"
    "#P....G#\n"
    "#......#\n"
    "########\n";

TEST(LevelHeights, RaisedFloorsStairsRampsAndDecksGiveEachCellItsSurfaces) {
  // Cells of 5 units, so the two-cell ramp up to the deck is gentle enough.
  const std::string map =
      "########\n"
      "#P....E#\n"
      "#......#\n"
      "########\n";
  std::vector<ContentError> errors;
  const auto lv = parse(level(map,
                              "########\n"
                              "#.123AA#\n"
                              "#.//aa.#\n",
                              "cell: 5\nenemies: 1\n"),
                        errors);
  ASSERT_TRUE(lv) << joined(errors);
  EXPECT_TRUE(lv->hasHeights());
  EXPECT_EQ(lv->heightsLine, 12);
  // Digits and capitals are solid floors in half units; 'A' is 10 of them.
  EXPECT_FLOAT_EQ(lv->floorHeight(2, 1), 0.5f);
  EXPECT_FLOAT_EQ(lv->floorHeight(4, 1), 1.5f);
  EXPECT_FLOAT_EQ(lv->floorHeight(5, 1), 5.0f);
  // The enemy stands on its raised floor.
  ASSERT_EQ(lv->enemies.size(), 1u);
  EXPECT_FLOAT_EQ(lv->enemies[0].position.y, 5.0f);
  // A deck: ground under it, the deck 5 units up; the ground is always walkable.
  const content::CellFloors& deck = lv->floorsAt(4, 2);
  ASSERT_EQ(deck.count, 2);
  EXPECT_TRUE(deck.deck);
  EXPECT_FLOAT_EQ(deck.surface[0].centre(), 0.0f);
  EXPECT_FLOAT_EQ(deck.surface[1].centre(), 5.0f);
  EXPECT_TRUE(lv->walkableLayer(4, 2, 0));
  // The two ramp cells between the ground at column 1 and the deck at column 4 share the rise,
  // west to east.
  const content::CellFloors& ramp = lv->floorsAt(2, 2);
  ASSERT_TRUE(ramp.ramp);
  EXPECT_FLOAT_EQ(ramp.surface[0].corner[0], 0.0f);  // south-west
  EXPECT_FLOAT_EQ(ramp.surface[0].corner[1], 2.5f);  // south-east
  EXPECT_FLOAT_EQ(ramp.surface[0].corner[2], 2.5f);
  EXPECT_FLOAT_EQ(ramp.surface[0].corner[3], 0.0f);
  EXPECT_FLOAT_EQ(lv->floorHeight(3, 2), 3.75f);
}

TEST(LevelHeights, AFileWithoutHeightsIsFlat) {
  std::vector<ContentError> errors;
  const auto lv = parse(level(kRoom, ""), errors);
  ASSERT_TRUE(lv) << joined(errors);
  EXPECT_FALSE(lv->hasHeights());
  for (const content::Placement& p : lv->floors) {
    EXPECT_EQ(lv->floorsAt(p.column, p.row).count, 1);
    EXPECT_FLOAT_EQ(p.position.y, 0.0f);
  }
  EXPECT_EQ(lv->floorsAt(0, 0).count, 0);  // a wall has no floor
  // Height rows of ground alone leave it flat.
  const auto ground = parse(level(kRoom, "########\n#......#\n"), errors);
  ASSERT_TRUE(ground) << joined(errors);
  EXPECT_FALSE(ground->hasHeights());
}

TEST(LevelHeights, BadHeightRowsNameTheLineColumnAndWhatWasExpected) {
  struct Case {
    const char* name;
    std::string map;
    std::string heights;
    std::string error;  // the first error, whole
  };
  const std::string longRun =
      "############\n"
      "#P.......G.#\n"
      "############\n";
  const Case cases[] = {
      {"unknown glyph", kRoom, "#\n#..?\n",
       "12.level:11:4: unknown height '?'; expected '.' (ground), 1 to 9 or A to Z (a floor "
       "raised by that many half units, A for 10), a to z (a deck one can walk under, a for 5 "
       "units up), or '/' (a ramp)"},
      {"more rows than the map", kRoom, "#\n#\n#\n#\n#\n",
       "12.level:14:1: heights: 5 rows for a map of 4; give at most one height row per map row"},
      {"row wider than the map", kRoom, "#\n#.........\n",
       "12.level:11:9: height row is 10 columns wide; the map is 8"},
      {"height on a wall", kRoom, "##3\n",
       "12.level:10:3: height '3' on wall '#'; walls and the outside take no height (use '.' or "
       "'#' there)"},
      {"ramp between equal floors", kRoom, "#\n#./\n",
       "12.level:11:3: ramp '/' needs floors of different heights at the two ends of its run, "
       "along its row or its column"},
      {"ramp on both axes", "#####\n#P..#\n#...#\n#..G#\n#####\n", "#\n#.3\n#1/2\n",
       "12.level:13:3: ramp '/' could run along its row or its column; keep a run of ramp cells "
       "between floors of different heights on one axis only"},
      {"ramp too steep", longRun, "#\n#.//A\n",
       "12.level:10:3: ramp '/' rises 5 units over 4; at most 2.4 (make the run longer)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContentError> errors;
    EXPECT_FALSE(parse(level(c.map, c.heights), errors));
    ASSERT_FALSE(errors.empty());
    EXPECT_EQ(errors.front().format(), c.error);
  }
}

// Map rows 5-10, height rows 12-17. The enemy stands on a platform 2 units up in the east.
const std::string kLedgeMap =
    "##########\n"
    "#P.....E.#\n"
    "#......#.#\n"
    "#......#.#\n"
    "#G.......#\n"
    "##########\n";

TEST(LevelHeights, TheCheckerWantsEveryEnemyReachableByWalkingAndStairsMakeItSo) {
  struct Case {
    const char* name;
    std::string heights;
    std::string error;  // empty: the level passes
  };
  const Case cases[] = {
      {"a ledge of 2 units", "#\n#.....444\n#......#4\n#......#4\n#.......4\n",
       "12.level:6:8: enemy 'E' cannot be reached on foot from the spawn point (walking climbs at "
       "most 0.5 units from one cell to the next)"},
      {"stairs up the east side", "#\n#.....444\n#......#3\n#......#2\n#.......1\n", ""},
      {"a ramp up the east side", "#\n#.....444\n#......#/\n#......#/\n#.......1\n", ""},
      // Two levels at a time is a ledge too, even with a step between.
      {"steps two levels high", "#\n#.....666\n#......#4\n#......#2\n#........\n",
       "12.level:6:8: enemy 'E' cannot be reached on foot from the spawn point (walking climbs at "
       "most 0.5 units from one cell to the next)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ContentError> errors;
    const auto lv = parse(level(kLedgeMap, c.heights), errors);
    if (c.error.empty()) {
      EXPECT_TRUE(lv) << joined(errors);
    } else {
      ASSERT_FALSE(errors.empty());
      EXPECT_EQ(errors.front().format(), c.error);
    }
  }
}

TEST(LevelHeights, TheWalkGoesUnderADeckAndOnToItOnlyByItsRamp) {
  // A deck over the east of a hall: walking the ground passes under it to the goal; the coin on
  // the deck is reached only up the ramp from the west.
  const std::string map =
      "##############\n"
      "#P..........G#\n"
      "#.........C..#\n"
      "##############\n";
  std::vector<ContentError> errors;
  const auto ok = parse(level(map,
                              "#\n"
                              "#......aaaa\n"
                              "#./////aaaaa\n"),
                        errors);
  ASSERT_TRUE(ok) << joined(errors);
  const std::vector<int> steps = ok->walkSteps(1, 1);
  auto at = [&](int column, int row) { return steps[std::size_t(row * ok->width + column)]; };
  EXPECT_EQ(at(12, 1), 11);  // the goal, straight along the ground under the deck
  EXPECT_EQ(at(10, 2), 10);  // the coin on the deck: round by the ramp
  EXPECT_EQ(at(7, 1), 8);    // the deck's top beside the ramp's head, not the ground under it
  // Without the ramp the coin's deck is 5 units over everyone's head.
  errors.clear();
  EXPECT_FALSE(parse(level(map,
                           "#\n"
                           "#......aaaa\n"
                           "#.....aaaaa\n"),
                     errors));
  ASSERT_FALSE(errors.empty());
  EXPECT_EQ(errors.front().format(),
            "12.level:7:11: coin pickup 'C' cannot be reached on foot from the spawn point "
            "(walking climbs at most 0.5 units from one cell to the next)");
}

}  // namespace
