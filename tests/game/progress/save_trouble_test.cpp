// Progress through a disk that fails: the main menu's save while the file cannot be read loses
// nothing stored, and the player is told once, on screen, what is wrong.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <thread>

#include "engine/core/engine.h"
#include "engine/store/preference_store.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/frontend/save_notice.h"
#include "game/frontend/scene_names.h"
#include "game/progress/keys.h"
#include "game/progress/preferences.h"
#include "kits/adsim/ad_sim_system.h"
#include "kits/adsim/admob/ad_request.h"
#include "kits/adsim/admob/banner_view.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/game_world.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_banner.h"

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
  // It shows in its own strip along the bottom edge, which it gives back when it goes.
  engine::Engine& e = world.engine();
  EXPECT_EQ(e.stripsBottom(), SaveNotice::kStripHeight);
  const engine::Rect r = text->getComponent<engine::RectTransform>()->screenRect();
  EXPECT_GE(r.min.y, -0.5f);
  EXPECT_LE(r.max().y, static_cast<float>(SaveNotice::kStripHeight) + 0.5f);
  world.seconds(SaveNotice::kShowSeconds + 0.5);
  EXPECT_EQ(notice(), nullptr);
  EXPECT_EQ(e.stripsBottom(), 0);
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

// With a banner along the bottom edge the notice takes the top one, and the screens lay out
// between the two strips.
TEST(SaveTrouble, TheNoticeTakesTheEdgeABottomBannerLeavesFree) {
  support::FaultVfs faults;
  faults.failLocks(SQLITE_BUSY);
  testing_support::GameWorld world;
  auto banner =
      testing_support::showBanner(world.engine(), "notice", adsim::admob::AdPosition::Bottom);
  world.startAt(game::kMainMenuScene);
  world.seconds(0.5);  // the banner loads and shows
  engine::Engine& e = world.engine();
  ASSERT_GT(e.bannerBottom(), 0) << "no banner shows";
  const engine::Text* text = waitForNotice(world);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(e.stripsTop(), SaveNotice::kStripHeight);
  EXPECT_EQ(e.stripsBottom(), e.bannerBottom());
  const float h = static_cast<float>(e.screenHeight());
  const engine::Rect r = text->getComponent<engine::RectTransform>()->screenRect();
  EXPECT_GE(r.min.y, h - static_cast<float>(SaveNotice::kStripHeight) - 0.5f);
  EXPECT_LE(r.max().y, h + 0.5f);
  // Leaving the screen while it shows gives its strip back to the next one.
  world.startAt(game::kLevelSelectionScene);
  world.frames(2);
  EXPECT_EQ(notice(), nullptr);
  EXPECT_EQ(e.stripsTop(), 0);
  faults.heal();
  banner.reset();
}

}  // namespace
