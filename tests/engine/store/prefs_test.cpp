// The Prefs facade: typed keys forward to the current store, a value of the wrong type does not
// compile, and without a store reads give the absent values and writes are dropped with a single
// warning. PrefsByName is the automation's untyped way to the same rows.
#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace {

using engine::PrefKey;
using engine::Prefs;
using engine::PrefsByName;

constexpr PrefKey<int> kCoins{"coins", 0, "coins"};
constexpr PrefKey<int> kLives{"lives", 4, "lives left; absent: 4"};
constexpr PrefKey<float> kPosX{"posX", 1.5f, "a position"};
constexpr PrefKey<std::string> kFlag{"flag1", "d", "a flag"};

// A write compiles only with the key's own type: no int into a float key, no float into an int
// key, no number into a string key; text of any kind goes into a string key.
template <class K, class V>
concept Writable = requires(const K& k, const V& v) {
  Prefs::set(k, v);
};
static_assert(Writable<PrefKey<int>, int>);
static_assert(!Writable<PrefKey<int>, float>);
static_assert(!Writable<PrefKey<int>, bool>);
static_assert(Writable<PrefKey<float>, float>);
static_assert(!Writable<PrefKey<float>, double>);
static_assert(!Writable<PrefKey<float>, int>);
static_assert(Writable<PrefKey<std::string>, std::string>);
static_assert(Writable<PrefKey<std::string>, const char*>);
static_assert(!Writable<PrefKey<std::string>, int>);
// And a read gives the key's type.
static_assert(std::is_same_v<decltype(Prefs::get(kCoins)), int>);
static_assert(std::is_same_v<decltype(Prefs::get(kPosX)), float>);
static_assert(std::is_same_v<decltype(Prefs::get(kFlag)), std::string_view>);

TEST(Prefs, TypedKeysForwardToTheCurrentStore) {
  auto store = engine::PreferenceStore::inMemory();
  EXPECT_EQ(Prefs::get(kLives), 4);  // absent: the key's own absent value
  EXPECT_EQ(Prefs::get(kPosX), 1.5f);
  EXPECT_EQ(Prefs::get(kFlag), "d");
  Prefs::set(kCoins, 12);
  Prefs::set(kPosX, 3.5f);
  Prefs::set(kFlag, "true");
  EXPECT_EQ(store->getInt("coins"), 12);
  EXPECT_EQ(store->getFloat("posX"), 3.5f);
  EXPECT_EQ(store->getString("flag1"), "true");
  EXPECT_EQ(Prefs::get(kPosX), 3.5f);
  EXPECT_EQ(Prefs::get(kFlag), "true");
  EXPECT_EQ(store->dirtyCount(), 3u);
  EXPECT_TRUE(Prefs::save());
  EXPECT_EQ(store->dirtyCount(), 0u);

  // A row holding another type (an automation write, say) reads as the absent value.
  PrefsByName::setString("lives", "many");
  EXPECT_EQ(Prefs::get(kLives), 4);
  PrefsByName::setInt("lives", 2);
  EXPECT_EQ(Prefs::get(kLives), 2);
  EXPECT_EQ(PrefsByName::getInt("coins"), 12);
  EXPECT_EQ(PrefsByName::getFloat("posX"), 3.5f);
  EXPECT_EQ(PrefsByName::getString("flag1"), "true");
  EXPECT_EQ(PrefsByName::getInt("absent", 4), 4);

  Prefs::deleteAll();
  EXPECT_EQ(store->size(), 0u);
}

TEST(Prefs, WithoutAStoreReadsDefaultsAndDropsWritesWithOneWarning) {
  ASSERT_EQ(engine::PreferenceStore::current(), nullptr);
  engine::LogCapture log;
  Prefs::set(kCoins, 1);
  Prefs::set(kFlag, "true");
  Prefs::deleteAll();
  EXPECT_FALSE(Prefs::save());
  EXPECT_EQ(Prefs::get(kLives), 4);
  EXPECT_EQ(Prefs::get(kPosX), 1.5f);
  EXPECT_EQ(Prefs::get(kFlag), "d");
  EXPECT_EQ(PrefsByName::getInt("coins", 7), 7);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text,
            "STORE: no preference store is open; dropped setInt(\"coins\") and any later writes "
            "until one is");

  // Once a store has taken writes again, a later stretch without one warns again.
  {
    auto store = engine::PreferenceStore::inMemory();
    Prefs::set(kCoins, 2);
  }
  Prefs::set(kCoins, 3);
  EXPECT_EQ(log.lines().size(), 2u);
}

}  // namespace
