// The Prefs facade: forwards to the current store, and without one reads defaults and drops
// writes with a single warning.
#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace {

using engine::Prefs;

TEST(Prefs, ForwardsToTheCurrentStore) {
  auto store = engine::PreferenceStore::inMemory();
  Prefs::setInt("coins", 12);
  Prefs::setFloat("posX", 3.5f);
  Prefs::setString("flag1", "true");
  EXPECT_EQ(store->getInt("coins"), 12);
  EXPECT_EQ(Prefs::getFloat("posX"), 3.5f);
  EXPECT_EQ(Prefs::getString("flag1"), "true");
  EXPECT_EQ(Prefs::getInt("absent", 4), 4);
  EXPECT_EQ(store->dirtyCount(), 3u);
  EXPECT_TRUE(Prefs::save());
  EXPECT_EQ(store->dirtyCount(), 0u);
  Prefs::deleteAll();
  EXPECT_EQ(store->size(), 0u);
}

TEST(Prefs, WithoutAStoreReadsDefaultsAndDropsWritesWithOneWarning) {
  ASSERT_EQ(engine::PreferenceStore::current(), nullptr);
  engine::LogCapture log;
  Prefs::setInt("coins", 1);
  Prefs::setString("flag1", "true");
  Prefs::deleteAll();
  EXPECT_FALSE(Prefs::save());
  EXPECT_EQ(Prefs::getInt("coins", 7), 7);
  EXPECT_EQ(Prefs::getFloat("posX", 1.5f), 1.5f);
  EXPECT_EQ(Prefs::getString("flag1", "d"), "d");
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text,
            "STORE: no preference store is open; dropped setInt(\"coins\") and any later writes "
            "until one is");

  // Once a store has taken writes again, a later stretch without one warns again.
  {
    auto store = engine::PreferenceStore::inMemory();
    Prefs::setInt("coins", 2);
  }
  Prefs::setInt("coins", 3);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
