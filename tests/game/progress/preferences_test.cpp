// Preferences over the real store in a temporary folder: fresh-install values, what one property
// set writes, and that the store stays the only truth.
#include "game/progress/preferences.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PreferenceStore;
using engine::Prefs;
using game::Preferences;

constexpr std::string_view kProgressKeys[] = {game::kLevel.name,        game::kLevelUnlock.name,
                                              game::kScore.name,        game::kRateUs.name,
                                              game::kControl.name,      game::kSwordSelected.name,
                                              game::kSword1Unlock.name, game::kSword2Unlock.name};

class PreferencesTest : public ::testing::Test {
 protected:
  // Drops the open store and reads the file again, as the next run of the game would.
  void restart() {
    store_.reset();
    store_ = PreferenceStore::open(tmp_.path());
  }

  support::TempDir tmp_{"prefs"};
  std::unique_ptr<PreferenceStore> store_ = PreferenceStore::open(tmp_.path());
};

TEST_F(PreferencesTest, AFreshInstallReadsTheInitialValues) {
  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.LevelUnlock(), 1);
  EXPECT_EQ(p.Score(), 0);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.Control(), 1);
  EXPECT_EQ(p.SwordSelected(), 1);
  EXPECT_EQ(p.Sword1Unlock(), 0);
  EXPECT_EQ(p.Sword2Unlock(), 0);
  for (const auto& weapon : game::kWeaponKeys) EXPECT_EQ(Prefs::get(weapon), 0) << weapon.name;
  EXPECT_EQ(Prefs::get(game::kRemoveAds), 0);
  for (const auto& c : game::kControlKeys) {
    EXPECT_EQ(Prefs::get(c.flag), "") << c.flag.name;
    EXPECT_EQ(Prefs::get(c.x), 0.0f) << c.x.name;
  }
  EXPECT_EQ(store_->size(), 0u);  // reading writes nothing
}

TEST_F(PreferencesTest, OnePropertySetWritesAllEightKeysAndFlushes) {
  Preferences::Instance().setScore(250);
  EXPECT_EQ(store_->dirtyCount(), 0u);  // flushed by the set itself
  restart();
  for (std::string_view key : kProgressKeys) EXPECT_TRUE(store_->hasKey(key)) << key;
  EXPECT_EQ(store_->size(), 8u);
  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Score(), 250);
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.RateUs(), 1);
  EXPECT_EQ(p.Sword2Unlock(), 0);
}

TEST_F(PreferencesTest, EverySetterStoresItsOwnKey) {
  struct Setter {
    void (Preferences::*set)(int);
    int (Preferences::*get)() const;
    const game::Key<int>& key;
  };
  const Setter setters[] = {
      {&Preferences::setLevel, &Preferences::Level, game::kLevel},
      {&Preferences::setLevelUnlock, &Preferences::LevelUnlock, game::kLevelUnlock},
      {&Preferences::setScore, &Preferences::Score, game::kScore},
      {&Preferences::setRateUs, &Preferences::RateUs, game::kRateUs},
      {&Preferences::setControl, &Preferences::Control, game::kControl},
      {&Preferences::setSwordSelected, &Preferences::SwordSelected, game::kSwordSelected},
      {&Preferences::setSword1Unlock, &Preferences::Sword1Unlock, game::kSword1Unlock},
      {&Preferences::setSword2Unlock, &Preferences::Sword2Unlock, game::kSword2Unlock},
  };
  int value = 100;
  for (const Setter& s : setters) (Preferences::Instance().*s.set)(++value);
  restart();
  value = 100;
  for (const Setter& s : setters) {
    ++value;
    EXPECT_EQ(Prefs::get(s.key), value) << s.key.name;
    EXPECT_EQ((Preferences::Instance().*s.get)(), value) << s.key.name;
  }
}

TEST_F(PreferencesTest, EveryAccessSeesWhatOthersWroteDirectly) {
  Preferences::Instance().setLevel(2);
  Prefs::set(game::kScore, 180);  // coins paid for a kill, not flushed
  EXPECT_EQ(Preferences::Instance().Score(), 180);

  Preferences::Instance().setLevel(3);
  EXPECT_EQ(Prefs::get(game::kScore), 180);
  restart();
  EXPECT_EQ(Prefs::get(game::kScore), 180);  // reached the disk with the set's flush
  EXPECT_EQ(Prefs::get(game::kLevel), 3);

  // A reference kept from an earlier access is the same object, reloaded.
  Preferences& earlier = Preferences::Instance();
  Prefs::set(game::kLevelUnlock, 6);
  Preferences& later = Preferences::Instance();
  EXPECT_EQ(&earlier, &later);
  EXPECT_EQ(earlier.LevelUnlock(), 6);

  // The read-modify-write callers do: unlock one more level on the object just taken.
  Preferences& p = Preferences::Instance();
  p.setLevelUnlock(p.LevelUnlock() + 1);
  EXPECT_EQ(Prefs::get(game::kLevelUnlock), 7);
}

TEST_F(PreferencesTest, ResetClearsEveryKeyNotOnlyProgress) {
  Preferences::Instance().setLevel(8);
  Preferences::Instance().setScore(999);
  for (const auto& weapon : game::kWeaponKeys) Prefs::set(weapon, 1);
  Prefs::set(game::kRemoveAds, 1);
  for (const auto& c : game::kControlKeys) {
    Prefs::set(c.flag, game::kCustomizedFlag);
    Prefs::set(c.x, 10.0f);
    Prefs::set(c.y, 20.0f);
    Prefs::set(c.z, 0.5f);
  }
  engine::PrefsByName::setInt("kit-owned key", 3);  // the kits' own keys go as well
  ASSERT_TRUE(Prefs::save());

  Preferences& p = Preferences::Instance();
  p.Reset();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Score(), 0);
  EXPECT_EQ(store_->dirtyCount(), 0u);  // Reset flushes
  restart();
  EXPECT_EQ(store_->size(), 0u);
  for (const auto& weapon : game::kWeaponKeys) EXPECT_EQ(Prefs::get(weapon), 0);
  EXPECT_EQ(Prefs::get(game::kRemoveAds), 0);
  EXPECT_EQ(Prefs::get(game::kControlKeys[10].flag), "");
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 1);
}

// A save written before the keys were typed: the rows as that build's store wrote them, in SQL of
// their own so nothing of today's writer is involved. Every typed key reads the value its row
// holds, by the same name and type as before.
TEST(ProgressKeys, AStoreWrittenWithTheOldRowsLoadsTheSameValues) {
  support::TempDir tmp{"oldsave"};
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((tmp.path() / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    const char* sql =
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, ival INTEGER,"
        " fval REAL, sval TEXT) WITHOUT ROWID;"
        "PRAGMA application_id = 1447841874;"
        "PRAGMA user_version = 1;"
        "INSERT INTO prefs VALUES('level', 0, 7, NULL, NULL), ('levelUnlock', 0, 12, NULL, NULL),"
        " ('score', 0, 4321, NULL, NULL), ('rateUs', 0, 5, NULL, NULL),"
        " ('control', 0, 2, NULL, NULL), ('swordSelected', 0, 3, NULL, NULL),"
        " ('sword1Unlock', 0, 1, NULL, NULL), ('sword2Unlock', 0, 1, NULL, NULL),"
        " ('Mp5', 0, 1, NULL, NULL), ('Sniper', 0, 2, NULL, NULL), ('M146', 0, 1, NULL, NULL),"
        " ('removeAds', 0, 1, NULL, NULL),"
        // floats: the bits in ival (1.75f and 503.5f), fval for people reading the file
        " ('lookSensitivity', 1, 1071644672, 1.75, NULL),"
        " ('Customized4', 2, NULL, NULL, 'true'), ('GunPickupX', 1, 1140572160, 503.5, NULL),"
        " ('Customized5', 2, NULL, NULL, 'True');";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  }
  auto store = PreferenceStore::open(tmp.path());
  ASSERT_TRUE(store->onDisk());
  ASSERT_EQ(store->size(), 16u);  // nothing moved aside, nothing skipped

  Preferences& p = Preferences::Instance();
  EXPECT_EQ(p.Level(), 7);
  EXPECT_EQ(p.LevelUnlock(), 12);
  EXPECT_EQ(p.Score(), 4321);
  EXPECT_EQ(p.RateUs(), 5);
  EXPECT_EQ(p.Control(), 2);
  EXPECT_EQ(p.SwordSelected(), 3);
  EXPECT_EQ(p.Sword1Unlock(), 1);
  EXPECT_EQ(p.Sword2Unlock(), 1);
  EXPECT_EQ(Prefs::get(game::kMp5), 1);
  EXPECT_EQ(Prefs::get(game::kSniper), 2);
  EXPECT_EQ(Prefs::get(game::kM146), 1);
  EXPECT_EQ(Prefs::get(game::kAk47), 0);  // absent rows read as before
  EXPECT_EQ(Prefs::get(game::kRemoveAds), 1);
  EXPECT_EQ(Prefs::get(game::kLookSensitivity), 1.75f);
  const game::ControlKeys& pickup = game::kControlKeys[3];
  EXPECT_EQ(Prefs::get(pickup.flag), game::kCustomizedFlag);
  EXPECT_EQ(Prefs::get(pickup.x), 503.5f);
  EXPECT_EQ(Prefs::get(pickup.y), 0.0f);
  EXPECT_EQ(Prefs::get(game::kControlKeys[4].flag), "True");  // kept as written, not "true"
  EXPECT_EQ(Prefs::get(game::kControlKeys[5].flag), "");
}

TEST(ProgressKeys, EachControlRowFollowsTheLayoutNaming) {
  for (std::size_t i = 0; i < game::kControlKeys.size(); ++i) {
    const auto& c = game::kControlKeys[i];
    const std::string stem(c.control);
    EXPECT_EQ(c.flag.name, "Customized" + std::to_string(i + 1));
    EXPECT_EQ(c.x.name, stem + "X");
    EXPECT_EQ(c.y.name, stem + "Y");
    EXPECT_EQ(c.z.name, stem + "Z");
    const auto* flag = game::findKey(c.flag.name);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->type, game::KeyType::String);
    EXPECT_EQ(game::findKey(c.z.name)->type, game::KeyType::Float);
  }
  EXPECT_EQ(game::kControlKeys.front().control, "Fire");
  EXPECT_EQ(game::kControlKeys.back().control, "Gernade");
}

}  // namespace
