// Level numbers come from the file names, whatever fails to load: a broken level file is not
// offered and is stepped over by Next and the unlock, and a stored level that cannot be played
// (beyond the catalog, below 1, or a file that failed) plays the nearest playable level. A stored
// unlock of 0 or below still opens level 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/level_catalog.h"
#include "content/scenes.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/frontend/level_selection.h"
#include "game/play/game_manager.h"
#include "game/play/level_manager.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/gameplay_world.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using game::Preferences;

std::string shipped(int n) {
  char name[16];
  std::snprintf(name, sizeof name, "%02d.level", n);
  std::ifstream in(fs::path(VELMORA_SOURCE_DIR) / "content" / "levels" / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The briefing line of a level file, as the play scene shows it.
std::string briefingOf(const std::string& text) {
  const auto at = text.find("briefing: ");
  const auto end = text.find('\n', at);
  return text.substr(at + 10, end - at - 10);
}

// Levels 1 to 5 copied from the shipped ones, with 03.level replaced by garbage.
const fs::path& writeLevels(const support::TempDir& dir) {
  for (int n = 1; n <= 5; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d.level", n);
    std::ofstream(dir / name, std::ios::binary) << (n == 3 ? "\x01garbage\xff\n" : shipped(n));
  }
  return dir.path();
}

content::ContentSettings levelsIn(const fs::path& dir) {
  content::ContentSettings settings;
  settings.levelsDir = dir;
  return settings;
}

class LevelNumbering : public ::testing::Test {
 protected:
  game::LevelManager& levelManager() { return world.component<game::LevelManager>("LevelManager"); }
  std::string briefingShown() { return world.component<engine::Text>("txtMission").text(); }
  engine::Button& selectButton(int level) {
    return *world.component<game::LevelSelection>("LevelSelection").levels[level - 1];
  }

  support::TempDir dir{"levels"};
  testing_support::GamePlayWorld world{{}, {}, levelsIn(writeLevels(dir))};
};

TEST_F(LevelNumbering, EveryLevelAfterABrokenFileKeepsItsNumber) {
  for (int n : {1, 2, 4, 5}) {
    SCOPED_TRACE(n);
    world.play(n);
    EXPECT_EQ(levelManager().currentLevel(), n);
    EXPECT_TRUE(levelManager().levelShown());
    EXPECT_EQ(briefingShown(), briefingOf(shipped(n)));
    char root[16];
    std::snprintf(root, sizeof root, "Level%02d", n);
    EXPECT_TRUE(world.shown(root));
  }
  EXPECT_FALSE(world.log().contains("LEVEL: stored level 4 did not load; playing level 2"));
}

TEST_F(LevelNumbering, TheSelectionDoesNotOfferALevelThatFailedToLoad) {
  Preferences::Instance().setLevelUnlock(5);
  world.startAt("LevelSelection");
  EXPECT_TRUE(selectButton(2).interactable());
  EXPECT_FALSE(selectButton(3).interactable());
  EXPECT_TRUE(selectButton(4).interactable());
  ASSERT_TRUE(world.tap("level4"));
  ASSERT_TRUE(world.tap("btnStart"));
  ASSERT_GT(world.secondsUntilScene("GamePlay", 15.0), 0.0);
  world.frame();  // the scene's start
  EXPECT_EQ(levelManager().currentLevel(), 4);
  EXPECT_EQ(briefingShown(), briefingOf(shipped(4)));
}

TEST_F(LevelNumbering, AStoredLevelThatCannotBePlayedPlaysTheNearestPlayableOne) {
  struct Case {
    int stored, played;
    std::string line;
  };
  const Case cases[] = {
      {3, 2, "LEVEL: stored level 3 did not load; playing level 2"},
      {41, 5, "LEVEL: stored level 41 is outside 1..5; playing level 5"},
      {0, 1, "LEVEL: stored level 0 is outside 1..5; playing level 1"},
      {-2147483647 - 1, 1, "LEVEL: stored level -2147483648 is outside 1..5; playing level 1"},
      {2147483647, 5, "LEVEL: stored level 2147483647 is outside 1..5; playing level 5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    world.log().clear();
    world.play(c.stored);
    EXPECT_EQ(levelManager().currentLevel(), c.played);
    EXPECT_TRUE(levelManager().levelShown());
    EXPECT_EQ(Preferences::Instance().Level(), c.played);
    EXPECT_EQ(briefingShown(), briefingOf(shipped(c.played)));
    EXPECT_EQ(world.log().count(c.line), 1)
        << "log: " << ::testing::PrintToString(world.log().texts());
    // The player stands in the level, not falling through an empty world.
    world.seconds(2.0);
    EXPECT_GT(world.object("Player").transform().position().y, -5.0f);
  }
}

TEST_F(LevelNumbering, WinningTheLevelBeforeABrokenOneUnlocksAndNextsPastIt) {
  Preferences::Instance().setLevelUnlock(2);
  world.play(2);
  game::GameManager::instance->LevelComplete();
  world.frame();
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 4);
  ASSERT_TRUE(world.tap("pnLevelComplete/nextButton"));
  EXPECT_EQ(world.scene(), "LevelSelection");
  EXPECT_EQ(Preferences::Instance().Level(), 4);
  world.frame();  // the screen's start sets the locks
  EXPECT_TRUE(selectButton(4).interactable());
  EXPECT_FALSE(selectButton(3).interactable());
}

TEST_F(LevelNumbering, AStoredUnlockOfZeroOrBelowStillOpensLevelOneAndItUnlocksTwo) {
  for (int stored : {0, -5, -2147483647 - 1}) {
    SCOPED_TRACE(stored);
    engine::Prefs::set(game::kLevelUnlock, stored);
    world.startAt("LevelSelection");
    EXPECT_TRUE(selectButton(1).interactable());
    EXPECT_FALSE(selectButton(2).interactable());
    ASSERT_TRUE(world.tap("level1"));
    EXPECT_EQ(Preferences::Instance().Level(), 1);

    world.play(1);
    game::GameManager::instance->LevelComplete();
    world.frame();
    EXPECT_EQ(Preferences::Instance().LevelUnlock(), 2);
  }
}

}  // namespace
