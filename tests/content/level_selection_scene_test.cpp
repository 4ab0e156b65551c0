// The level selection as built: locks from the stored highest unlocked level, the selection
// display (the shared cover of levels 16 and 17 included) and start without a selection.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/frontend/level_selection.h"
#include "game/frontend/locked_level_tap.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/game_world.h"

namespace {

using engine::Prefs;
using game::LevelSelection;
using testing_support::GameWorld;

constexpr int kLevels = LevelSelection::kDisplayedLevels;

class LevelSelectionTest : public ::testing::Test {
 protected:
  void open(int unlocked) {
    if (unlocked > 0) game::Preferences::Instance().setLevelUnlock(unlocked);
    world.startAt("LevelSelection");
  }
  LevelSelection& screen() { return world.component<LevelSelection>("LevelSelection"); }
  engine::Button& button(int level) { return *screen().levels[level - 1]; }
  engine::GameObject* lock(int level) { return button(level).gameObject().child("lock"); }
  static std::string n(const char* stem, int level) { return stem + std::to_string(level); }
  // The levels whose mission objects and covers are shown, as "mission5 Cover5".
  std::string shownDetails() {
    std::string out;
    for (int k = 1; k <= kLevels; ++k)
      if (world.shown(n("mission", k))) out += n(" mission", k);
    for (int k = 1; k <= kLevels; ++k)
      if (world.shown(n("Cover", k))) out += n(" Cover", k);
    return out;
  }

  GameWorld world;
};

TEST_F(LevelSelectionTest, TheSceneHasFortyLevelsWithTheirMissionsAndCovers) {
  open(0);
  ASSERT_EQ(screen().levels.size(), static_cast<std::size_t>(kLevels));
  for (int k = 1; k <= kLevels; ++k) {
    EXPECT_EQ(button(k).gameObject().name(), n("level", k));
    ASSERT_TRUE(screen().mission[k - 1]) << k;
    EXPECT_EQ(screen().mission[k - 1]->name(), n("mission", k));
    ASSERT_TRUE(screen().Cover[k - 1]) << k;
    EXPECT_EQ(screen().Cover[k - 1]->name(), n("Cover", k));
    // A generated picture with the level's number on it.
    EXPECT_TRUE(screen().Cover[k - 1]->getComponent<engine::Image>()->sprite().hasPixels());
  }
  // A fresh install has level 1 stored: it is shown selected, as START would play it.
  EXPECT_EQ(screen().mylevelselect, 1);
  EXPECT_EQ(shownDetails(), " mission1 Cover1");
}

// The stored level is shown selected when it is open (after Next it is the next level); a stored
// level that is locked leaves the choice to the player.
TEST_F(LevelSelectionTest, TheStoredLevelIsShownSelectedWhenItIsOpen) {
  game::Preferences::Instance().setLevel(3);
  open(5);
  EXPECT_EQ(screen().mylevelselect, 3);
  EXPECT_EQ(shownDetails(), " mission3 Cover3");
}

TEST_F(LevelSelectionTest, ALockedStoredLevelIsNotShownSelected) {
  game::Preferences::Instance().setLevel(4);
  open(3);
  EXPECT_EQ(screen().mylevelselect, 0);
  EXPECT_EQ(shownDetails(), "");
}

TEST_F(LevelSelectionTest, AFreshInstallOpensOnlyTheFirstLevel) {
  open(0);
  EXPECT_TRUE(button(1).interactable());
  EXPECT_FALSE(lock(1)->activeSelf());
  for (int k = 2; k <= kLevels; ++k) {
    EXPECT_FALSE(button(k).interactable()) << k;
    EXPECT_TRUE(lock(k)->activeSelf()) << k;
    EXPECT_EQ(lock(k)->getComponent<engine::Image>()->sprite(), screen().lockSprite) << k;
  }
  // A locked button takes no tap: nothing is selected or stored.
  ASSERT_TRUE(world.tap("level2"));
  EXPECT_EQ(screen().mylevelselect, 1);
  EXPECT_EQ(game::Preferences::Instance().Level(), 1);
  EXPECT_FALSE(engine::GameObject::find("level2")->getComponent<engine::Button>()->interactable());
}

// A locked level takes no selection, but a tap on it answers: its badge shakes for a moment and a
// sound plays. An open level's tap selects it and shakes nothing.
TEST_F(LevelSelectionTest, ATapOnALockedLevelShakesItsBadgeWithASound) {
  open(2);
  auto* tap = button(3).gameObject().getComponent<game::LockedLevelTap>();
  ASSERT_NE(tap, nullptr);
  const glm::vec3 rest = lock(3)->transform().localPosition();
  ASSERT_TRUE(world.tap("level3"));
  EXPECT_TRUE(tap->shaking());
  const auto* sound = button(3).gameObject().getComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->isPlaying());
  bool moved = false;
  for (int i = 0; i < 10; ++i) {
    world.frame();
    moved = moved || lock(3)->transform().localPosition() != rest;
  }
  EXPECT_TRUE(moved);
  world.seconds(0.5);
  EXPECT_FALSE(tap->shaking());
  EXPECT_EQ(lock(3)->transform().localPosition(), rest);

  ASSERT_TRUE(world.tap("level2"));
  EXPECT_FALSE(button(2).gameObject().getComponent<game::LockedLevelTap>()->shaking());
  EXPECT_EQ(screen().mylevelselect, 2);
}

TEST_F(LevelSelectionTest, EveryLevelOpensWhenTheUnlockReachesTheButtonCount) {
  open(kLevels + 3);
  for (int k = 1; k <= kLevels; ++k) {
    EXPECT_TRUE(button(k).interactable()) << k;
    EXPECT_FALSE(lock(k)->activeSelf()) << k;
  }
}

TEST_F(LevelSelectionTest, TappingALevelShowsItsMissionAndCoverAndStoresIt) {
  open(20);
  ASSERT_TRUE(world.tap("level5"));
  EXPECT_EQ(game::Preferences::Instance().Level(), 5);
  world.frame();
  EXPECT_EQ(shownDetails(), " mission5 Cover5");
  EXPECT_TRUE(world.shown("startmission"));
  ASSERT_TRUE(world.tap("level12"));
  world.frame();
  EXPECT_EQ(shownDetails(), " mission12 Cover12");
  EXPECT_EQ(Prefs::get(game::kLevel), 12);
  // Re-applied every frame: something else showing a cover is overridden at once.
  screen().Cover[2]->setActive(true);
  world.frame();
  EXPECT_EQ(shownDetails(), " mission12 Cover12");
}

TEST_F(LevelSelectionTest, Levels16And17KeepTheCoverOfLevel15Up) {
  open(kLevels);
  struct Case {
    int level;
    const char* shown;
  };
  for (const Case c : {Case{15, " mission15 Cover15"}, Case{16, " mission16 Cover15 Cover16"},
                       Case{17, " mission17 Cover15 Cover17"}, Case{18, " mission18 Cover18"}}) {
    ASSERT_TRUE(world.tap(n("level", c.level)));
    world.frame();
    EXPECT_EQ(shownDetails(), c.shown) << c.level;
  }
}

TEST_F(LevelSelectionTest, ALevelAboveFortyIsStoredButShowsNothing) {
  open(kLevels);
  screen().btnSelectLevel(41);
  world.frame();
  EXPECT_EQ(game::Preferences::Instance().Level(), 41);
  EXPECT_EQ(shownDetails(), " mission1 Cover1")
      << "no details of its own; the stored level 1's stay";
}

TEST_F(LevelSelectionTest, StartWithoutASelectionLoadsTheLoadingScreenWithTheStoredLevel) {
  game::Preferences::Instance().setLevel(3);
  open(5);
  ASSERT_TRUE(world.tap("btnStart"));
  const double waited = world.secondsUntilScene("LoadingScene", 3.0);
  EXPECT_GE(waited, 2.0 - 1e-6);
  EXPECT_LE(waited, 2.0 + 1.0 / 60.0 + 1e-6);
  EXPECT_EQ(game::Preferences::Instance().Level(), 3);
}

TEST_F(LevelSelectionTest, TheScreenRestoresTimeWhenItStarts) {
  engine::Time::setTimeScale(0.0f);
  open(0);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
