// Damaged files the fuzzer found, kept in fuzz/corpus/store_open: each is moved aside as found,
// and the store that starts in its place keeps what it saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::PreferenceStore;

std::string bytesOf(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A store whose table holds its keys out of b-tree order (and one key twice): quick_check
// passed it, the store took it, and a saved "Customized1" read back as the stale duplicate.
TEST(PreferenceStoreDamagedFile, KeysOutOfOrderAreMovedAsideAndWhatIsSavedReadsBack) {
  support::TempDir tmp("store-damaged");
  const fs::path found = fs::path(VELMORA_SOURCE_DIR) / "fuzz" / "corpus" / "store_open" /
                         "regression-keys-out-of-order.sqlite3";
  const std::string bytes = bytesOf(found);
  ASSERT_FALSE(bytes.empty());
  fs::create_directories(tmp / "data");
  fs::copy_file(found, tmp / "data" / PreferenceStore::kFileName);
  {
    engine::LogCapture log;
    auto store = PreferenceStore::open(tmp / "data");
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().front().text.find("moved aside"), std::string::npos)
        << log.lines().front().text;
    EXPECT_EQ(store->size(), 0u);
    store->setString("Customized1", "true");
    store->setInt("score", 4321);
    ASSERT_TRUE(store->flush());
  }
  bool kept = false;
  for (const auto& e : fs::directory_iterator(tmp / "data"))
    kept =
        kept || (e.path().filename() != PreferenceStore::kFileName && bytesOf(e.path()) == bytes);
  EXPECT_TRUE(kept) << "the damaged file is kept byte for byte";
  auto again = PreferenceStore::open(tmp / "data");
  EXPECT_EQ(again->getStringCopy("Customized1"), "true");
  EXPECT_EQ(again->getInt("score"), 4321);
}

}  // namespace
