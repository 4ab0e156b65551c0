// Preferences over the real store in a temporary folder: fresh-install values, what one property
// set writes, and that the store stays the only truth.
#include "game/progress/preferences.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "game/progress/keys.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PreferenceStore;
using engine::Prefs;
using game::Preferences;

constexpr std::string_view kProgressKeys[] = {
    game::kLevel,   game::kLevelUnlock,   game::kScore,        game::kRateUs,
    game::kControl, game::kSwordSelected, game::kSword1Unlock, game::kSword2Unlock};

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
  for (std::string_view weapon : game::kWeaponKeys) EXPECT_EQ(Prefs::getInt(weapon), 0) << weapon;
  EXPECT_EQ(Prefs::getInt(game::kRemoveAds), 0);
  for (const auto& c : game::kControlKeys) {
    EXPECT_EQ(Prefs::getString(c.flag), "") << c.flag;
    EXPECT_EQ(Prefs::getFloat(c.x), 0.0f) << c.x;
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
    std::string_view key;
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
    EXPECT_EQ(Prefs::getInt(s.key), value) << s.key;
    EXPECT_EQ((Preferences::Instance().*s.get)(), value) << s.key;
  }
}

TEST_F(PreferencesTest, EveryAccessSeesWhatOthersWroteDirectly) {
  Preferences::Instance().setLevel(2);
  Prefs::setInt(game::kScore, 180);  // coins paid for a kill, not flushed
  EXPECT_EQ(Preferences::Instance().Score(), 180);

  Preferences::Instance().setLevel(3);
  EXPECT_EQ(Prefs::getInt(game::kScore), 180);
  restart();
  EXPECT_EQ(Prefs::getInt(game::kScore), 180);  // reached the disk with the set's flush
  EXPECT_EQ(Prefs::getInt(game::kLevel), 3);

  // A reference kept from an earlier access is the same object, reloaded.
  Preferences& earlier = Preferences::Instance();
  Prefs::setInt(game::kLevelUnlock, 6);
  Preferences& later = Preferences::Instance();
  EXPECT_EQ(&earlier, &later);
  EXPECT_EQ(earlier.LevelUnlock(), 6);

  // The read-modify-write callers do: unlock one more level on the object just taken.
  Preferences& p = Preferences::Instance();
  p.setLevelUnlock(p.LevelUnlock() + 1);
  EXPECT_EQ(Prefs::getInt(game::kLevelUnlock), 7);
}

TEST_F(PreferencesTest, ResetClearsEveryKeyNotOnlyProgress) {
  Preferences::Instance().setLevel(8);
  Preferences::Instance().setScore(999);
  for (std::string_view weapon : game::kWeaponKeys) Prefs::setInt(weapon, 1);
  Prefs::setInt(game::kRemoveAds, 1);
  for (const auto& c : game::kControlKeys) {
    Prefs::setString(c.flag, game::kCustomizedFlag);
    Prefs::setFloat(c.x, 10.0f);
    Prefs::setFloat(c.y, 20.0f);
    Prefs::setFloat(c.z, 0.5f);
  }
  Prefs::setInt("kit-owned key", 3);  // the kits' own keys go as well
  ASSERT_TRUE(Prefs::save());

  Preferences& p = Preferences::Instance();
  p.Reset();
  EXPECT_EQ(p.Level(), 1);
  EXPECT_EQ(p.Score(), 0);
  EXPECT_EQ(store_->dirtyCount(), 0u);  // Reset flushes
  restart();
  EXPECT_EQ(store_->size(), 0u);
  for (std::string_view weapon : game::kWeaponKeys) EXPECT_EQ(Prefs::getInt(weapon), 0);
  EXPECT_EQ(Prefs::getInt(game::kRemoveAds), 0);
  EXPECT_EQ(Prefs::getString(game::kControlKeys[10].flag), "");
  EXPECT_EQ(Preferences::Instance().LevelUnlock(), 1);
}

TEST(ProgressKeys, EachControlRowFollowsTheLayoutNaming) {
  for (std::size_t i = 0; i < game::kControlKeys.size(); ++i) {
    const auto& c = game::kControlKeys[i];
    const std::string stem(c.control);
    EXPECT_EQ(c.flag, "Customized" + std::to_string(i + 1));
    EXPECT_EQ(c.x, stem + "X");
    EXPECT_EQ(c.y, stem + "Y");
    EXPECT_EQ(c.z, stem + "Z");
    const auto* flag = game::findKey(c.flag);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->type, game::KeyType::String);
    EXPECT_EQ(game::findKey(c.z)->type, game::KeyType::Float);
  }
  EXPECT_EQ(game::kControlKeys.front().control, "Fire");
  EXPECT_EQ(game::kControlKeys.back().control, "Gernade");
}

}  // namespace
