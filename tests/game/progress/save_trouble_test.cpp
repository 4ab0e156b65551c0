// Progress through a disk that fails: the main menu's save while the file cannot be read loses
// nothing stored, and the player is told once, on screen, what is wrong.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "engine/store/preference_store.h"
#include "engine/ui/text.h"
#include "game/frontend/save_notice.h"
#include "game/frontend/scene_names.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/game_world.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PreferenceStore;
using game::Preferences;
using game::SaveNotice;
using namespace std::chrono_literals;

TEST(SaveTrouble, TheMenusSaveWhileTheFileCannotBeReadLeavesTheStoredProgress) {
  support::FaultVfs faults;
  support::TempDir tmp("save-trouble");
  {
    auto store = PreferenceStore::open(tmp.path());
    Preferences::Instance().setScore(5000);
    Preferences::Instance().setLevel(7);
  }
  faults.failLocks(SQLITE_BUSY);  // another program holds the file
  auto store = PreferenceStore::open(tmp.path());
  EXPECT_EQ(Preferences::Instance().Score(), 0);
  // The main menu's start: a property set, which writes all eight fields.
  Preferences& p = Preferences::Instance();
  p.setRateUs(p.RateUs() + 1);

  faults.heal();
  store->flushIfDue(PreferenceStore::Clock::now() + 2s);
  store->waitUntilIdle();
  EXPECT_EQ(Preferences::Instance().Score(), 5000);
  EXPECT_EQ(Preferences::Instance().Level(), 7);
  store.reset();
  store = PreferenceStore::open(tmp.path());
  EXPECT_EQ(Preferences::Instance().Score(), 5000);
  EXPECT_EQ(Preferences::Instance().Level(), 7);
}

// The notice's line of text, or null while it is hidden.
const engine::Text* notice() {
  engine::GameObject* o = engine::GameObject::find("SaveNoticeCanvas/SaveNotice");
  return o && o->activeInHierarchy() ? o->getComponent<engine::Text>() : nullptr;
}

// Frames (with real time passing, for the save worker) until the notice shows, at most ~5 s.
const engine::Text* waitForNotice(testing_support::GameWorld& world) {
  for (int i = 0; i < 500 && !notice(); ++i) {
    world.frame();
    std::this_thread::sleep_for(10ms);
  }
  return notice();
}

TEST(SaveTrouble, ThePlayerIsToldOnceThatSavedProgressCannotBeRead) {
  support::FaultVfs faults;
  faults.failLocks(SQLITE_BUSY);
  testing_support::GameWorld world;
  world.startAt(game::kMainMenuScene);
  const engine::Text* text = waitForNotice(world);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), SaveNotice::kCannotRead);
  world.seconds(SaveNotice::kShowSeconds + 0.5);
  EXPECT_EQ(notice(), nullptr);
  // Another screen, the same trouble: nothing more to tell.
  world.startAt(game::kLevelSelectionScene);
  world.seconds(1.0);
  EXPECT_EQ(notice(), nullptr);
  faults.heal();
}

TEST(SaveTrouble, ThePlayerIsToldOnceThatProgressCannotBeSaved) {
  support::FaultVfs faults;
  testing_support::GameWorld world;
  faults.failWrites(SQLITE_FULL);
  world.startAt(game::kMainMenuScene);  // its start saves the progress fields
  const engine::Text* text = waitForNotice(world);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), SaveNotice::kCannotSave);
  world.seconds(SaveNotice::kShowSeconds + 0.5);
  EXPECT_EQ(notice(), nullptr);
  world.startAt(game::kMainMenuScene);  // saves, and fails, again
  for (int i = 0; i < 30; ++i) {
    world.frame();
    std::this_thread::sleep_for(10ms);
  }
  EXPECT_EQ(notice(), nullptr);
  faults.heal();
}

}  // namespace
