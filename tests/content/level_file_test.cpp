// The level parser: what a good file turns into, and the exact position and message of every
// kind of broken file.
#include "content/level_file.h"
#include "content/tutorial_words.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using content::ContentError;
using content::LevelFile;
using content::parseLevel;

// Builds nine "tutorial:" header lines, each ending in a newline, so the result can be spliced
// straight in front of "map:". Nine is the count the parser insists on; with fewer it reports
// "expected 9 messages, one per step". The case for a tutorial outside level 1 needs the right
// count too, or the count could be what the parser complains about.
std::string nineTips() {
  std::string out;
  for (int i = 1; i <= 9; ++i) out += "tutorial: Tip number " + std::to_string(i) + ".\n";
  return out;
}

// One file with many features at once: a comment, blank lines in the header and after the map, an
// optional key of each simple type and a map row shorter than the rest. Changing a line of the
// text shifts the figures checked below, so recount mapLine, the positions and the tile counts
// together.
TEST(LevelFile, ReadsHeaderMapAndWorldPositions) {
  const std::string text =
      "# a comment line\n"
      "mission: Mission4\n"
      "title: Signal Test\n"
      "briefing: Reach the goal. # not a comment\n"
      "\n"
      "countdown: 90\n"
      "cell: 2.5\n"
      "sky: night\n"
      "facing: 270\n"
      "map:\n"
      "#######\n"
      "#P...G#\n"
      "#E.O.C#\n"
      "#.K####\n"
      "###\n"  // short row: padded with outside cells
      "\n";
  std::vector<ContentError> errors;
  const std::optional<LevelFile> level = parseLevel(text, "06.level", errors);
  // The message tests errors.empty() first, because front() on an empty vector is undefined if
  // parsing ever fails without recording an error.
  ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().format());
  EXPECT_TRUE(errors.empty());
  // The level's number comes from the file name "06.level", not from the text.
  EXPECT_EQ(level->number, 6);
  EXPECT_EQ(level->mission, game::Mission::Mission4);
  // A '#' opens a comment only as the first thing on a line, perhaps after spaces. Inside a value
  // it is ordinary text and must survive.
  EXPECT_EQ(level->briefing, "Reach the goal. # not a comment");
  EXPECT_EQ(level->countdown, 90);
  // Without an "enemies:" line the counter stays unset, even though the map places one 'E'. The
  // parser does not fill it in from the map.
  EXPECT_FALSE(level->enemyCount);
  EXPECT_FLOAT_EQ(level->cell, 2.5f);
  EXPECT_EQ(level->look().name, "night");
  EXPECT_EQ(level->facing, 270);
  EXPECT_EQ(level->mapLine, 11);
  ASSERT_EQ(level->width, 7);
  // The blank line after the last row ends the map without adding a row to it.
  ASSERT_EQ(level->height, 5);
  // The three-character row is filled with spaces up to the width of the widest row, so any row
  // can be indexed by any column below width.
  EXPECT_EQ(level->rows[4], "###    ");
  // Rows count from the north edge; z grows northwards from the south-west corner.
  ASSERT_TRUE(level->spawn);
  // Column and row count from 0, unlike the line and column in an error, which count from 1.
  EXPECT_EQ(level->spawn->column, 1);
  EXPECT_EQ(level->spawn->row, 1);
  // A position is the centre of its cell: column 1 gives (1 + 0.5) * 2.5 = 3.75.
  EXPECT_FLOAT_EQ(level->spawn->position.x, 1.5f * 2.5f);
  EXPECT_FLOAT_EQ(level->spawn->position.y, 0.0f);
  // The row is flipped for z: row 1 of 5 has 3 rows south of it, so z is (3 + 0.5) * 2.5 = 8.75.
  EXPECT_FLOAT_EQ(level->spawn->position.z, 3.5f * 2.5f);
  ASSERT_EQ(level->goals.size(), 1u);
  EXPECT_EQ(level->goals[0].column, 5);
  EXPECT_EQ(level->enemies.size(), 1u);
  EXPECT_EQ(level->crates.size(), 1u);
  EXPECT_EQ(level->pillars.size(), 1u);
  EXPECT_EQ(level->coins.size(), 1u);
  // The terms are the '#' counts of the rows from the top, the fourth row "#.K####" giving 5; 19
  // in all.
  EXPECT_EQ(level->walls.size(), 7u + 2 + 2 + 5 + 3);
  // The inner rows give 5 + 5 + 2 cells. Spawn, goal, enemy, pillar, coin and crate cells each
  // count as floor as well as being listed under their own kind.
  EXPECT_EQ(level->floors.size(), 12u);  // every cell inside, props included
}

TEST(LevelFile, LfCrlfAndCrLineEndingsReadTheSame) {
  const std::string unix =
      "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\nmap:\n#####\n#P.E#\n#####\n";
  std::vector<ContentError> errors;
  const auto a = parseLevel(unix, "01.level", errors);
  ASSERT_TRUE(a) << (errors.empty() ? "" : errors.front().format());
  // The loop turns each literal into a std::string, which gives both branches of the conditional
  // below the same type.
  for (const std::string ending : {"\r\n", "\r"}) {
    std::string other;
    for (char c : unix) other += c == '\n' ? ending : std::string(1, c);
    // The errors vector is shared by the three parses; it stays empty as long as each of them
    // succeeds.
    const auto b = parseLevel(other, "01.level", errors);
    ASSERT_TRUE(b) << (errors.empty() ? "" : errors.front().format());
    EXPECT_EQ(a->rows, b->rows);
    EXPECT_EQ(a->title, b->title);
    EXPECT_EQ(a->mapLine, b->mapLine);
  }
}

// The text has neither an "enemies:" counter nor a goal, so the tutorial itself is what makes this
// plain mission winnable. The file must be named 01.level, as a tutorial is refused in other
// levels.
TEST(LevelFile, TutorialLevelKeepsNineMessagesInOrder) {
  const std::string text =
      "mission: Mission1\ntitle: T\nbriefing: B\n" + nineTips() + "map:\n#####\n#P.E#\n#####\n";
  std::vector<ContentError> errors;
  const auto level = parseLevel(text, "01.level", errors);
  ASSERT_TRUE(level) << (errors.empty() ? "" : errors.front().format());
  ASSERT_EQ(level->tutorial.size(), 9u);
  EXPECT_EQ(level->tutorial.front(), "Tip number 1.");
  EXPECT_EQ(level->tutorial.back(), "Tip number 9.");
}

// One broken file and the first error it must give. The rows are built by position, so a new field
// belongs at the end with a default, or the existing rows will fill the wrong members.
struct BadLevel {
  const char* what;
  // Handed to the parser as the file name. Its digits set the level number, which some rules
  // depend on, and it opens the formatted error.
  const char* file;
  std::string text;
  // Line and column both count from 1, and a tab counts as one column.
  int line;
  int column;
  std::string message;  // of the first error
  // Left at 1 by the rows below: a single fault must not set off follow-on errors. The row that is
  // too wide also lacks a spawn point, yet only its width may be reported.
  std::size_t errorCount = 1;
};

// The tail of the unknown-tile message, written out by hand instead of being taken from the
// parser's table, so a tile added there must be added here too.
const std::string kTiles = "# . O P E S C W V B X G K * D F R, or a space outside the level";

// To add a case, break one thing only and keep the rest of the file valid, since the test checks
// the number of errors as well as the first one.
std::vector<BadLevel> badLevels() {
  const std::string head =
      "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\nmap:\n";  // 5 lines
  // Something missing has no place of its own, so it is reported at a related one: a missing spawn
  // at the "map:" line, a missing planting point at the mission's value (1:10), a missing map just
  // past the last header line (4:11). Walk limits work out at 4.5 units a second: 30 s allows 135
  // and 10 s allows 45. The vehicle is 18 cells of 8 units away, 144; the goal is 7 cells away,
  // 56. Of the soldiers, two rows hold 180, so number 201 is the 21st of the third row, at column
  // 22.
  return {
      {"unknown tile", "07.level", head + "#######\n#P..QE#\n#######\n", 7, 5,
       "unknown tile 'Q'; expected one of " + kTiles},
      {"tab in the map", "07.level", head + "#######\n#P.\tE.#\n#######\n", 7, 4,
       "unknown tile '\\x09'; expected one of " + kTiles},
      {"no spawn point", "02.level", head + "#######\n#....E#\n#######\n", 5, 1,
       "no spawn point: the map needs one 'P'"},
      {"second spawn point", "02.level", head + "#######\n#P..PE#\n#######\n", 7, 5,
       "second spawn point 'P'; a level has exactly one (the first is at 7:2)"},
      {"bomb mission without a planting point", "05.level",
       "mission: Mission5\ntitle: T\nbriefing: B\nmap:\n#######\n#P.B..#\n#######\n", 1, 10,
       "bomb mission (Mission5) needs a planting point 'X' in the map"},
      {"unknown mission", "04.level",
       "mission: Mission7\ntitle: T\nbriefing: B\nmap:\n#####\n#P.E#\n#####\n", 1, 10,
       "unknown mission \"Mission7\"; expected one of Mission1, Mission2, Mission3, Mission4, "
       "Mission5, Mission6"},
      {"a number that is not a number", "03.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\ncountdown: 12x\nmap:\n"
       "#####\n#P.E#\n#####\n",
       5, 12, "countdown: expected a whole number of seconds from 1 to 3600, found \"12x\""},
      {"a cell size out of range", "03.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\ncell:   nan\nmap:\n"
       "#####\n#P.E#\n#####\n",
       5, 9, "cell: expected a number of world units from 1 to 8, found \"nan\""},
      {"empty file", "09.level", "", 1, 1,
       "empty file: expected a header (\"mission: Mission1\") and a map"},
      {"only comments", "09.level", "# nothing yet\n\n   # still nothing\n", 1, 1,
       "empty file: expected a header (\"mission: Mission1\") and a map"},
      {"missing map", "08.level", "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\n", 4, 11,
       "no map: expected a \"map:\" line followed by the map's rows"},
      {"map with no rows", "08.level", head + "\n\n", 5, 1,
       "map: expected the map's rows on the lines after \"map:\", found none"},
      {"missing title", "08.level",
       "mission: Mission1\nbriefing: B\nenemies: 1\nmap:\n#####\n#P.E#\n#####\n", 1, 1,
       "no \"title:\" line; expected \"title: <the level's name, 1 to 40 characters>\" before "
       "the map"},
      {"unknown key", "08.level",
       "mission: Mission1\ncolour: red\ntitle: T\nbriefing: B\nenemies: 1\nmap:\n"
       "#####\n#P.E#\n#####\n",
       2, 1,
       "unknown key \"colour\"; expected one of mission, title, briefing, enemies, countdown, "
       "enemy, cell, sky, facing, tutorial, map"},
      {"duplicate key", "08.level",
       "mission: Mission1\ntitle: T\nbriefing: B\n  title: U\nenemies: 1\nmap:\n"
       "#####\n#P.E#\n#####\n",
       4, 3, "duplicate key \"title\"; it was set on line 2"},
      {"line that is not a key", "08.level",
       "mission: Mission1\ntitle: T\nthis is not a key\nbriefing: B\nenemies: 1\nmap:\n"
       "#####\n#P.E#\n#####\n",
       3, 1, "expected \"key: value\" or \"map:\", found \"this is not a key\""},
      {"title that is not text", "08.level",
       "mission: Mission1\ntitle: \xff\x01\nbriefing: B\nenemies: 1\nmap:\n#####\n#P.E#\n#####\n",
       2, 8, "title: expected the level's name, 1 to 40 characters, found \"\\xFF\\x01\""},
      {"title too long", "08.level",
       "mission: Mission1\ntitle: " + std::string(41, 'A') +
           "\nbriefing: B\nenemies: 1\nmap:\n#####\n#P.E#\n#####\n",
       2, 8,
       "title: expected the level's name, 1 to 40 characters, found \"" + std::string(40, 'A') +
           "...\""},
      {"unknown sky", "08.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\nsky: purple\nmap:\n"
       "#####\n#P.E#\n#####\n",
       5, 6, "sky: expected one of day, dusk, night, overcast, desert, snow, found \"purple\""},
      {"level open to the outside", "02.level", head + "#######\n#P...E.\n#######\n", 7, 7,
       "floor '.' is open to the outside on its east side; enclose the level with walls '#'"},
      {"counter that disagrees with the map", "02.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 3\nmap:\n#######\n#P.E..#\n#######\n", 4,
       10, "enemies: the counter says 3 but the map places 1 enemy 'E'"},
      {"counter with no enemy", "02.level", head + "#######\n#P...G#\n#######\n", 4, 10,
       "enemies: the counter says 1 but the map places no enemy 'E'; the level would be won in "
       "its first frame"},
      {"counter in a kill mission", "03.level",
       "mission: Mission3\ntitle: T\nbriefing: B\nenemies: 1\nmap:\n#######\n#P.E.S#\n#######\n", 4,
       10,
       "enemies: the eliminate-all counter does not fit a sniper mission (Mission3); only "
       "Mission1, Mission4 carry it"},
      {"counted enemy sealed away", "02.level", head + "#######\n#P.#.E#\n#######\n", 7, 6,
       "enemy 'E' cannot be reached from the spawn point, and the eliminate-all counter waits "
       "for every enemy"},
      {"plain mission with no way to win", "02.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nmap:\n#######\n#P.E..#\n#######\n", 1, 10,
       "plain mission (Mission1) needs a way to win: an \"enemies:\" counter with enemies 'E' to "
       "eliminate, or a goal 'G', or the tutorial"},
      {"tile outside its mission", "02.level", head + "#######\n#P.EV.#\n#######\n", 7, 5,
       "vehicle 'V' does not belong in a plain mission (Mission1); it is used in Mission2"},
      {"sniper soldier out of sight", "03.level",
       "mission: Mission3\ntitle: T\nbriefing: B\nmap:\n#######\n#P.#.S#\n#...#.#\n#######\n", 6, 6,
       "soldier 'S' is not in sight of the spawn point; in a sniper mission (Mission3) the "
       "player cannot move"},
      {"vehicle out of reach", "04.level",
       "mission: Mission2\ntitle: T\nbriefing: B\nmap:\n#######\n#P.#.V#\n#######\n", 6, 6,
       "vehicle 'V' cannot be reached on foot from the spawn point"},
      {"vehicle too far for the countdown", "04.level",
       "mission: Mission2\ntitle: T\nbriefing: B\ncell: 8\nmap:\n#####################\n"
       "#P.................V#\n#####################\n",
       7, 20,
       "vehicle 'V' is 144 units' walk from the spawn point; the vehicle mission (Mission2) gives "
       "30 s, so keep it within 135 units"},
      {"goal too far for the level's shorter countdown", "06.level",
       "mission: Mission4\ntitle: T\nbriefing: B\ncountdown: 10\ncell: 8\nmap:\n"
       "#########\n#P......G#\n#########\n",
       8, 9,
       "goal 'G' is 56 units' walk from the spawn point; the level's countdown gives 10 s, so "
       "keep it within 45 units"},
      {"second bomb", "05.level",
       "mission: Mission5\ntitle: T\nbriefing: B\nmap:\n############\n#PB.B.....X#\n"
       "############\n",
       6, 5, "second bomb 'B'; a level has at most one (the first is at 6:3)"},
      {"no room to get clear of the blast", "05.level",
       "mission: Mission5\ntitle: T\nbriefing: B\nmap:\n#####\n#PBX#\n#...#\n#####\n", 6, 4,
       "planting point 'X' has no floor at least 8 units away within 38 units' walk; the player "
       "must get clear before the bomb goes off"},
      {"tutorial with too few steps", "01.level",
       "mission: Mission1\ntitle: T\nbriefing: B\ntutorial: Walk.\ntutorial: Look.\nmap:\n"
       "#####\n#P.E#\n#####\n",
       4, 11, "tutorial: expected 9 messages, one per step, found 2"},
      {"tutorial naming an input word it lacks", "01.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\ntutorial: {Jump} over it.\nmap:\n"
       "#####\n#P.E#\n#####\n",
       5, 11,
       "tutorial: {Jump} is not an input word; expected one of {tap} {move} {look} {aim} {fire} "
       "{pickup}"},
      {"tutorial with a brace left open", "01.level",
       "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\ntutorial: {Tap the bar.\nmap:\n"
       "#####\n#P.E#\n#####\n",
       5, 11, "tutorial: a '{' left open"},
      {"tutorial outside level 1", "03.level",
       "mission: Mission1\ntitle: T\nbriefing: B\n" + nineTips() + "map:\n#####\n#P.E#\n#####\n", 4,
       11, "tutorial: the tutorial plays only in level 1; this is level 3"},
      {"more soldiers than a level holds", "06.level",
       "mission: Mission6\ntitle: T\nbriefing: B\nmap:\n" + std::string(92, '#') + "\n" +
           std::string("#") + std::string(90, 'S') + "#\n#" + std::string(90, 'S') + "#\n#" +
           std::string(90, 'S') + "#\n#P" + std::string(89, '.') + "#\n" + std::string(92, '#') +
           "\n",
       8, 22,
       "soldier 'S' number 201; a level holds at most 200 of each kind of character (enemies, "
       "soldiers, followers)"},
      {"map row too wide", "02.level", head + "#" + std::string(96, '.') + "\n", 6, 97,
       "map row is 97 columns wide; at most 96"},
  };
}

TEST(LevelFile, BrokenFilesNameTheFileLineColumnAndWhatWasExpected) {
  for (const BadLevel& c : badLevels()) {
    // Adds the case's name to any failure below, as the checks themselves share the same lines for
    // every row.
    SCOPED_TRACE(c.what);
    std::vector<ContentError> errors;
    EXPECT_FALSE(parseLevel(c.text, c.file, errors));
    // Must stop here on failure, because front() needs an element. ASSERT leaves the whole test,
    // so the rows after a failing one are not run.
    ASSERT_FALSE(errors.empty());
    const ContentError& e = errors.front();
    EXPECT_EQ(e.file, c.file);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.column, c.column);
    EXPECT_EQ(e.message, c.message);
    // Prints the last error, which shows what the unexpected extra report was.
    EXPECT_EQ(errors.size(), c.errorCount) << errors.back().format();
    // Pins the text form file:line:column: message, for example "07.level:7:5: unknown tile 'Q';
    // ...".
    EXPECT_EQ(e.format(), std::string(c.file) + ":" + std::to_string(c.line) + ":" +
                              std::to_string(c.column) + ": " + c.message);
  }
}

// Errors are gathered instead of ending the parse at the first one, but only up to a limit per
// file.
TEST(LevelFile, ReportsEveryProblemOfAFileButStopsAfterTwentyFive) {
  // A header error and a map error in one file are both reported.
  std::vector<ContentError> errors;
  EXPECT_FALSE(
      parseLevel("mission: Mission1\ntitle: T\nbriefing: B\nenemies: x\nmap:\n"
                 "#####\n#..E#\n#####\n",
                 "02.level", errors));
  // ASSERT, since both elements are indexed next.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].line, 4);
  EXPECT_EQ(errors[1].message, "no spawn point: the map needs one 'P'");

  // Cleared so that the count below belongs to the second parse alone.
  errors.clear();
  EXPECT_FALSE(parseLevel("map:\n" + std::string(40, 'Q') + "\n", "02.level", errors));
  // The 40 unknown tiles alone pass the limit. The extra one is the closing notice, which is added
  // on top of the limit and comes last.
  ASSERT_EQ(errors.size(), std::size_t(content::kMaxErrorsPerFile) + 1);
  EXPECT_EQ(errors.back().message, "too many errors in this file; stopping here");
}

// Checks inSight() on parsed maps. Sight passes over crates and props but not through walls or
// pillars, and a diagonal line through a corner is blocked when even one of the two cells beside
// it is a wall.
TEST(LevelFile, LineOfSightStopsAtWallsAndPillarsNotAtCover) {
  struct Case {
    const char* what;
    std::vector<std::string> map;
    // The expected answer, the same from both ends.
    bool visible;
  };
  // From P (1,1) to S, which is always the last cell of the last inner row.
  const Case cases[] = {
      {"open room", {"######", "#P...#", "#....#", "#...S#", "######"}, true},
      {"crates and props are low cover", {"######", "#PK..#", "#.DK.#", "#...S#", "######"}, true},
      {"pillar in the way", {"######", "#P...#", "#..O.#", "#...S#", "######"}, false},
      {"wall in the way", {"#####", "#P#S#", "#...#", "#####"}, false},
      {"corner touching one wall", {"####", "#P##", "#.S#", "####"}, false},
      {"corner between open cells", {"####", "#P.#", "#.S#", "####"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Mission6 is used because a sniper mission (Mission3) rejects a soldier the spawn cannot see,
    // so the blocked cases would not parse there.
    std::string text = "mission: Mission6\ntitle: T\nbriefing: B\nmap:\n";
    for (const std::string& row : c.map) text += row + "\n";
    std::vector<ContentError> errors;
    const auto level = parseLevel(text, "05.level", errors);
    ASSERT_TRUE(level) << errors.front().format();
    // Each map places a single 'S', so back() is that soldier wherever it stands.
    const content::Placement& s = level->soldiers.back();
    EXPECT_EQ(level->inSight(1, 1, s.column, s.row), c.visible);
    // Asked again with the ends swapped: sight must be symmetrical, which a line walk that breaks
    // ties by direction could get wrong.
    EXPECT_EQ(level->inSight(s.column, s.row, 1, 1), c.visible);
  }
}

// Keeps the written guide in step with the code by searching it for the tables the parser library
// generates. The match is an exact substring, so spacing and row order count.
TEST(LevelFile, ReadmeShowsTheTablesTheParserUses) {
  // VELMORA_SOURCE_DIR must expand to a string literal, since it is joined to the path by literal
  // concatenation.
  std::ifstream in(VELMORA_SOURCE_DIR "/content/levels/README.md");
  ASSERT_TRUE(in) << "content/levels/README.md is missing";
  std::stringstream buffer;
  // Streams the whole file into the buffer unchanged, line ends included, which the multi-line
  // searches below rely on.
  buffer << in.rdbuf();
  const std::string readme = buffer.str();
  // When a table changes, paste the new text into the README.
  EXPECT_NE(readme.find(content::keyTableMarkdown()), std::string::npos)
      << content::keyTableMarkdown();
  EXPECT_NE(readme.find(content::tileTableMarkdown()), std::string::npos)
      << content::tileTableMarkdown();
  EXPECT_NE(readme.find(content::missionTableMarkdown()), std::string::npos)
      << content::missionTableMarkdown();
  // The tutorial's row names every input word a tip may use.
  EXPECT_NE(content::keyTableMarkdown().find(content::tipWordNames()), std::string::npos)
      << content::tipWordNames();

  // The README's example file is a valid level.
  const std::size_t start = readme.find("```\n# Comments");
  // The example is found by a bare fence followed directly by "# Comments". A language tag on the
  // fence or another first line would end the test here.
  ASSERT_NE(start, std::string::npos);
  // Starts 3 characters on, past the opening fence, which would otherwise be found as its own end.
  const std::size_t end = readme.find("```", start + 3);
  std::vector<ContentError> errors;
  // The fence and its newline are 4 characters. With start 100 and end 400 this takes 296
  // characters from 104, up to but not including the closing fence.
  EXPECT_TRUE(parseLevel(readme.substr(start + 4, end - start - 4), "02.level", errors));
  // Reports each error as a failure of its own, so a broken example shows all its problems in one
  // run.
  for (const ContentError& e : errors) ADD_FAILURE() << e.format();
}

}  // namespace

// An "enemy:" line holds a kind, a figure's name and a value. It may be repeated, unlike "title:",
// whose second use is a duplicate key.
TEST(LevelFile, EnemyLinesOverrideAKindsFiguresAndBadOnesSayWhatWasExpected) {
  const std::string head = "mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\n";
  const std::string map = "map:\n#####\n#P.E#\n#####\n";
  std::vector<ContentError> errors;
  const auto level = parseLevel(
      head + "enemy: heavy health 300\nenemy: marksman damage 12.5\n" + map, "08.level", errors);
  ASSERT_TRUE(level) << (errors.empty() ? "" : errors[0].format());
  // The overrides are kept in file order, so index 0 is the heavy and index 1 the marksman.
  ASSERT_EQ(level->enemyTuning.size(), 2u);
  EXPECT_EQ(level->enemyTuning[0].kind, game::EnemyKind::Heavy);
  // The field is stored as an index into game::kTuningFields, not as a name, so the table is
  // needed to read it back.
  EXPECT_EQ(game::kTuningFields[level->enemyTuning[0].field].name, "health");
  EXPECT_FLOAT_EQ(level->enemyTuning[0].value, 300.0f);
  // Fractions are accepted, not only whole numbers.
  EXPECT_FLOAT_EQ(level->enemyTuning[1].value, 12.5f);

  struct Case {
    const char* line;
    // A part of the message, not the whole of it.
    const char* says;
  };
  // Each element names Case because the type of a braced list in a range-for is deduced from its
  // elements. The cases cover an unknown kind, an unknown figure, values outside that figure's own
  // range (health 1 to 2000, hitChance 0 to 1), and one word too few or too many.
  for (const Case& c : {
           Case{"enemy: captain health 300", "expected a kind: guard, heavy, marksman or officer"},
           Case{"enemy: heavy armour 3", "expected a figure's name: one of health, damage"},
           Case{"enemy: heavy health -5", "expected health from 1 to 2000, found \"-5\""},
           Case{"enemy: heavy hitChance 2", "expected hitChance from 0 to 1"},
           Case{"enemy: heavy health", "expected a kind, a figure's name and its value"},
           Case{"enemy: heavy health 3 4", "expected a kind, a figure's name and its value"},
       }) {
    SCOPED_TRACE(c.line);
    errors.clear();
    // The bad line goes between a header and a map that are valid together, so the first error can
    // be put down to it.
    EXPECT_FALSE(parseLevel(head + c.line + "\n" + map, "08.level", errors));
    ASSERT_FALSE(errors.empty());
    // Searches instead of comparing whole messages, as the list of figure names continues after
    // the part quoted here.
    EXPECT_NE(errors[0].message.find(c.says), std::string::npos) << errors[0].message;
  }
}

// Wall and distance are tested apart: in the corner case the enemy is about 11 units away, well
// within a guard's sight, so only the wall hides it.
TEST(LevelFile, EnemiesSeeingTheSpawnAreThoseWithAClearLineWithinTheirSight) {
  struct Case {
    const char* name;
    // Kept as text because it is pasted into the "cell:" line. The cell size turns the map's cells
    // into the distance that sight is measured against.
    const char* cell;
    const char* map;
    // Holds the rows only; the "map:" line is added below.
    std::size_t seeing;
  };
  // In the corridor the enemy is 6 cells of 2 units away, 12 units with nothing between. In the
  // last case 13 cells of 2.5 make 32.5, more than 24 plus a margin of 5, though the line is just
  // as clear.
  for (const Case& c : {
           Case{"down an open corridor", "2", "#########\n#P.....E#\n#########\n", 1},
           Case{"round a corner", "2", "#########\n#P......#\n######..#\n######E.#\n#########\n",
                0},
           // 13 cells of 2.5 units: beyond a guard's 24 units and the two cells' margin.
           Case{"beyond its sight", "2.5", "################\n#P............E#\n################\n",
                0},
       }) {
    SCOPED_TRACE(c.name);
    std::vector<ContentError> errors;
    // The leading std::string makes the + operators join strings; two literals or char pointers
    // cannot be added.
    const std::string text = std::string("mission: Mission1\ntitle: T\nbriefing: B\nenemies: 1\n") +
                             "cell: " + c.cell + "\nmap:\n" + c.map;
    const auto level = parseLevel(text, "08.level", errors);
    ASSERT_TRUE(level) << errors[0].format();
    // The query works on a level that has already parsed. Being seen from the spawn is not a parse
    // error, as the corridor case shows.
    EXPECT_EQ(content::enemiesSeeingSpawn(*level).size(), c.seeing);
  }
}
