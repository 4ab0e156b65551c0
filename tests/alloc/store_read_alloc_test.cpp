// Store reads run per frame (up to 44 layout reads each frame): they must allocate nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "tests/alloc/alloc_counter.h"

namespace {

constexpr engine::PrefKey<int> kCoins{"coins", 0, "coins"};
constexpr engine::PrefKey<float> kPosX{"posX", 0.0f, "a position"};

TEST(StoreReadAllocations, ReadsOfEveryTypePresentOrAbsentAllocateNothing) {
  auto store = engine::PreferenceStore::inMemory();
  // Longer than any small-string buffer, so a copy anywhere would have to allocate.
  const std::string longKey(64, 'k');
  const std::string longValue(200, 'v');
  store->setInt("coins", 42);
  store->setFloat("posX", 12.5f);
  store->setString(longKey, longValue);
  for (int i = 0; i < 60; ++i) store->setInt("filler" + std::to_string(i), i);

  int ints = 0;
  float floats = 0.0f;
  std::size_t chars = 0;
  alloc::AllocationScope scope;
  for (int round = 0; round < 100; ++round) {
    ints += store->getInt("coins") + store->getInt("absent-key-of-some-length", 7) +
            store->getInt(longKey, 3);  // a string read as an int: the default
    floats += store->getFloat("posX") + store->getFloat("absent-float", 1.0f);
    chars += store->getString(longKey).size() + store->getString("absent-string", "d").size() +
             store->getString("coins").size();
    ints += engine::Prefs::get(kCoins) + (store->hasKey(longKey) ? 1 : 0);
    floats += engine::Prefs::get(kPosX);
    chars += engine::PrefsByName::getString(longKey).size();
  }
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_EQ(ints, 100 * (42 + 7 + 3 + 42 + 1));
  EXPECT_FLOAT_EQ(floats, 100 * (12.5f + 1.0f + 12.5f));
  EXPECT_EQ(chars, 100u * (200 + 1 + 0 + 200));

  // The counter does see the store's allocations: a copy of a long string is one.
  alloc::AllocationScope copy;
  EXPECT_EQ(store->getStringCopy(longKey), longValue);
  EXPECT_GE(copy.count(), 1u);
}

}  // namespace
