// The level catalog: number order, gaps, duplicates and bad names, folder problems, the content
// check's printout, and where the levels are looked for.
#include "content/level_catalog.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using content::ContentError;

// Builds level text that loads without errors. Its header lines and map are the baseline the other
// cases break on purpose; only the title varies, so a test can tell which file a loaded level came
// from.
std::string goodLevel(const std::string& title = "T") {
  return "mission: Mission1\ntitle: " + title +
         "\nbriefing: B\nenemies: 1\nmap:\n#####\n#P.E#\n#####\n";
}

// The stream is a temporary, so it is flushed and closed at the end of the statement, before the
// loader opens the file. Writing to an existing name replaces its text. Binary mode keeps each
// "\n" as one byte on every platform.
void write(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Comparing the formatted lists as whole vectors checks the number, order and exact text of the
// errors in one step.
std::vector<std::string> formatted(const std::vector<ContentError>& errors) {
  std::vector<std::string> out;
  for (const ContentError& e : errors) out.push_back(e.format());
  return out;
}

TEST(LevelCatalog, LoadsEveryLevelInNumberOrderAndIgnoresOtherFiles) {
  support::TempDir dir("levels");
  // Without leading zeros, name order ("10" before "2") differs from number order.
  for (int n = 1; n <= 10; ++n) {
    write(dir / (std::to_string(n) + ".level"), goodLevel("Level " + std::to_string(n)));
  }
  write(dir / "README.md", "not a level");
  // The map here would be a broken level if it were parsed, so choosing files by anything but
  // their extension would show up as an error.
  write(dir / "notes.txt", "map:\nQQQ\n");
  fs::create_directory(dir / "old.level");  // a folder, not a file
  std::vector<ContentError> errors;
  const std::vector<content::LevelFile> levels = content::loadLevels(dir.path(), errors);
  // front() is evaluated only when the expectation fails, which means the list has an element, so
  // an empty list is not a problem here.
  EXPECT_TRUE(errors.empty()) << formatted(errors).front();
  // ASSERT leaves the test on a wrong size, which keeps the indexing below in range.
  ASSERT_EQ(levels.size(), 10u);
  for (int n = 1; n <= 10; ++n) {
    EXPECT_EQ(levels[std::size_t(n - 1)].number, n);
    EXPECT_EQ(levels[std::size_t(n - 1)].title, "Level " + std::to_string(n));
  }
}

TEST(LevelCatalog, FolderProblemsNameTheFileAndTheRule) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, text
    std::vector<std::string> errors;                         // formatted, "DIR" for the folder
    // Levels returned despite the errors. A gap drops nothing: 01, 02 and 04 still give 3. A
    // duplicate, a bad name or a broken text costs its own file: 01, 1 and 02 give 2.
    std::size_t loaded;
  };
  const std::string good = goodLevel();
  // Errors about a whole file carry just its name, while errors in the text add line and column,
  // as in "02.level:1:1". The empty 02.level gives that one error and no gap before 03.level,
  // because its number still counts.
  const Case cases[] = {
      {"a gap in the numbering",
       {{"01.level", good}, {"02.level", good}, {"04.level", good}},
       {"04.level: no level 3 before this one; the numbers must run from 1 without gaps"},
       3},
      {"a wider gap",
       {{"01.level", good}, {"04.level", good}},
       {"04.level: no levels 2 to 3 before this one; the numbers must run from 1 without gaps"},
       2},
      {"not starting at 1",
       {{"02.level", good}, {"03.level", good}},
       {"02.level: no level 1 before this one; the numbers must run from 1 without gaps"},
       2},
      {"one number twice",
       {{"01.level", good}, {"1.level", good}, {"02.level", good}},
       {"1.level: level 1 is also 01.level; each number belongs to one file"},
       2},
      {"a name that is not a number",
       {{"01.level", good}, {"intro.level", good}},
       {"intro.level: file name: expected the level number and \".level\", like 07.level"},
       1},
      {"level zero",
       {{"00.level", good}, {"01.level", good}},
       {"00.level: file name: level numbers start at 1"},
       1},
      {"a broken level keeps its place in the numbering",
       {{"01.level", good}, {"02.level", ""}, {"03.level", good}},
       {"02.level:1:1: empty file: expected a header (\"mission: Mission1\") and a map"},
       2},
      {"no level files",
       {{"README.md", "hello"}},
       {"DIR: no level files (01.level, 02.level, ...) in this folder"},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new folder for each case keeps one case's files out of the next one's numbering.
    support::TempDir dir("levels");
    for (const auto& [name, text] : c.files) write(dir / name, text);
    std::vector<ContentError> errors;
    const auto levels = content::loadLevels(dir.path(), errors);
    std::vector<std::string> expected;
    for (std::string e : c.errors) {
      // rfind with position 0 matches only at the start of the string. The three letters give way
      // to the real folder path, which is not known until the case runs.
      if (e.rfind("DIR", 0) == 0) e.replace(0, 3, dir.path().string());
      expected.push_back(e);
    }
    EXPECT_EQ(formatted(errors), expected);
    EXPECT_EQ(levels.size(), c.loaded);
  }
}

TEST(LevelCatalog, OneLevelIsReadAloneButTheFolderIsCheckedWhole) {
  support::TempDir dir("levels");
  write(dir / "01.level", goodLevel("One"));
  write(dir / "02.level", "mission: Mission1\nmap:\nQQQ\n");  // broken
  write(dir / "03.level", goodLevel("Three"));
  struct Case {
    int number;
    const char* title;  // nullptr: no level
    bool errors;
  };
  // Level 2 exists but is broken, so it gives errors and no level. Levels 4 and 0 have no file and
  // give neither, so an empty result alone does not mean an error. Asking for 3 or 1 must not
  // report the fault in 02.level.
  for (const Case& c : {Case{3, "Three", false}, Case{1, "One", false}, Case{2, nullptr, true},
                        Case{4, nullptr, false}, Case{0, nullptr, false}}) {
    SCOPED_TRACE(c.number);
    std::vector<ContentError> errors;
    // No folder can give -1, so the check below also proves that the call sets the count.
    int count = -1;
    const std::optional<content::LevelFile> level =
        content::loadLevel(dir.path(), c.number, errors, count);
    // The broken 02.level is counted too, whichever level is asked for.
    EXPECT_EQ(count, 3);
    EXPECT_EQ(!errors.empty(), c.errors);
    ASSERT_EQ(level.has_value(), c.title != nullptr);
    if (level) {
      EXPECT_EQ(level->title, c.title);
      EXPECT_EQ(level->number, c.number);
    }
  }
  // A gap in the numbers is the folder's fault, whichever level is asked for.
  fs::remove(dir / "02.level");
  std::vector<ContentError> errors;
  int count = 0;
  // The level is returned even though the gap is reported, so a caller has to look at both the
  // result and the errors.
  EXPECT_TRUE(content::loadLevel(dir.path(), 1, errors, count).has_value());
  EXPECT_EQ(formatted(errors),
            std::vector<std::string>{"03.level: no level 2 before this one; the numbers must run "
                                     "from 1 without gaps"});
}

TEST(LevelCatalog, MissingFolderIsAnErrorNotACrash) {
  support::TempDir dir("levels");
  std::vector<ContentError> errors;
  EXPECT_TRUE(content::loadLevels(dir / "nowhere", errors).empty());
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].format(),
            (dir / "nowhere").string() +
                ": no such folder; expected the folder of the level files (01.level, 02.level, "
                "...)");
}

TEST(LevelCatalog, CheckContentPrintsEachErrorAndASummary) {
  support::TempDir dir("levels");
  write(dir / "01.level", goodLevel());
  write(dir / "02.level", goodLevel());
  std::ostringstream ok;
  EXPECT_EQ(content::checkContent(dir.path(), ok), 0);
  EXPECT_EQ(ok.str(), "2 levels OK\n");

  // Two errors in 02.level and a gap before 04.level.
  write(dir / "02.level", "mission: Mission9\ntitle: T\nbriefing: B\nmap:\n#####\n#..E#\n#####\n");
  write(dir / "04.level", goodLevel());
  std::ostringstream bad;
  // The return value is the number of errors, not of bad files.
  EXPECT_EQ(content::checkContent(dir.path(), bad), 3);
  // Lines and columns count from 1: "mission: " takes nine characters, so the bad value starts at
  // column 10. The missing 'P' is reported at the "map:" line, the fourth here. Both errors in
  // 02.level count as one file in the summary.
  EXPECT_EQ(bad.str(),
            "02.level:1:10: unknown mission \"Mission9\"; expected one of Mission1, Mission2, "
            "Mission3, Mission4, Mission5, Mission6\n"
            "02.level:4:1: no spawn point: the map needs one 'P'\n"
            "04.level: no level 3 before this one; the numbers must run from 1 without gaps\n"
            "3 errors in 2 files\n");
}

TEST(LevelCatalog, CheckContentRefusesALevelTheSelectionCannotShow) {
  support::TempDir dir("levels");
  // 41 is one past the highest number the selection shows. The files are all valid and without
  // gaps, so the limit is the only possible error.
  for (int n = 1; n <= 41; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.level", n);
    write(dir / name, goodLevel());
  }
  std::ostringstream out;
  EXPECT_EQ(content::checkContent(dir.path(), out), 1);
  EXPECT_EQ(out.str(),
            "41.level: the level selection shows levels 1 to 40; this level could never be "
            "chosen\n1 error in 1 file\n");
  // Removing the last file leaves 1 to 40 unbroken, which shows that 40 itself is accepted.
  fs::remove(dir / "41.level");
  std::ostringstream ok;
  EXPECT_EQ(content::checkContent(dir.path(), ok), 0);
  EXPECT_EQ(ok.str(), "40 levels OK\n");
}

TEST(LevelCatalog, ContentDirFromTheEnvironmentElseTheShippedLevels) {
  const char* before = std::getenv("VELMORA_CONTENT_DIR");
  // The value is copied because the pointer from getenv may stop being valid once setenv or
  // unsetenv changes the variable.
  const std::optional<std::string> saved =
      before ? std::optional<std::string>(before) : std::nullopt;
  setenv("VELMORA_CONTENT_DIR", "/tmp/other-levels", 1);
  EXPECT_EQ(content::defaultLevelsDir(), fs::path("/tmp/other-levels"));
  // A variable that is set but empty counts as not set and gives the same folder as the unset case
  // below.
  setenv("VELMORA_CONTENT_DIR", "", 1);
  EXPECT_EQ(content::defaultLevelsDir(), fs::path(VELMORA_SOURCE_DIR) / "content" / "levels");
  unsetenv("VELMORA_CONTENT_DIR");
  EXPECT_EQ(content::defaultLevelsDir(), fs::path(VELMORA_SOURCE_DIR) / "content" / "levels");
  // If the variable was not set before, the unsetenv above has already restored that state. Failed
  // EXPECT checks do not leave the test, so they cannot skip this step.
  if (saved) setenv("VELMORA_CONTENT_DIR", saved->c_str(), 1);
}

}  // namespace
