// The preference store on a real file in a temporary folder: round trips, flushing rules, and what
// happens when the file or the folder is bad.
#include "engine/store/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using namespace std::chrono_literals;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A second connection, as another process would see the file.
class RawDb {
 public:
  explicit RawDb(const fs::path& p) { sqlite3_open(p.c_str(), &db_); }
  ~RawDb() { sqlite3_close(db_); }
  int exec(const std::string& sql) {
    return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
  }
  long long count(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
      n = sqlite3_column_int64(st, 0);
    sqlite3_finalize(st);
    return n;
  }

 private:
  sqlite3* db_ = nullptr;
};

class PreferenceStoreTest : public ::testing::Test {
 protected:
  fs::path dir() const { return tmp_ / "data"; }
  fs::path file() const { return dir() / PreferenceStore::kFileName; }
  std::unique_ptr<PreferenceStore> open() { return PreferenceStore::open(dir()); }

  // Warning and error lines of the store, the ones a player's log would show.
  static std::vector<std::string> storeProblems(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.level >= LogLevel::Warning && l.text.rfind("STORE:", 0) == 0) out.push_back(l.text);
    return out;
  }

  std::vector<fs::path> asideFiles() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir()))
      if (e.path().filename().string().find(".damaged-") != std::string::npos)
        out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  support::TempDir tmp_{"store"};
};

TEST_F(PreferenceStoreTest, EveryTypeSurvivesAReopenBitForBit) {
  const std::string hostileKey = "x'); DROP TABLE prefs; --";
  const std::string withNul("a\0b", 3);
  const std::string longText(5000, 'L');
  struct Float {
    const char* key;
    float value;
  };
  const Float floats[] = {{"zero", 0.0f},
                          {"negZero", -0.0f},
                          {"pi", 3.14159274f},
                          {"tiny", std::numeric_limits<float>::denorm_min()},
                          {"big", std::numeric_limits<float>::max()},
                          {"inf", -std::numeric_limits<float>::infinity()},
                          {"nan", std::numeric_limits<float>::quiet_NaN()}};
  {
    auto store = open();
    ASSERT_TRUE(store->onDisk());
    store->setInt("min", std::numeric_limits<int>::min());
    store->setInt("max", std::numeric_limits<int>::max());
    store->setInt(hostileKey, 7);
    store->setInt("", 5);  // the empty key is a key like any other
    for (const Float& f : floats) store->setFloat(f.key, f.value);
    store->setString("empty", "");
    store->setString("nul", withNul);
    store->setString("utf8", "G\xC3\xA9n\xC3\xA9ral");
    store->setString("long", longText);
    store->setString("retyped", "was a string");
    store->setInt("retyped", 3);  // a write may change the key's type
    ASSERT_TRUE(store->flush());
    EXPECT_EQ(store->dirtyCount(), 0u);
  }
  auto store = open();
  EXPECT_EQ(store->getInt("min"), std::numeric_limits<int>::min());
  EXPECT_EQ(store->getInt("max"), std::numeric_limits<int>::max());
  EXPECT_EQ(store->getInt(hostileKey), 7);
  EXPECT_EQ(store->getInt(""), 5);
  for (const Float& f : floats) {
    SCOPED_TRACE(f.key);
    const float got = store->getFloat(f.key, 99.0f);
    if (std::isnan(f.value))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(std::bit_cast<std::uint32_t>(got), std::bit_cast<std::uint32_t>(f.value));
  }
  EXPECT_TRUE(store->hasKey("empty"));
  EXPECT_EQ(store->getString("empty", "default"), "");
  EXPECT_EQ(store->getString("nul"), withNul);
  EXPECT_EQ(store->getString("utf8"), "G\xC3\xA9n\xC3\xA9ral");
  EXPECT_EQ(store->getStringCopy("long"), longText);
  EXPECT_EQ(store->getInt("retyped"), 3);
  EXPECT_EQ(store->getString("retyped", "d"), "d");
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM prefs"), 16);
}

TEST_F(PreferenceStoreTest, AbsentKeysAndOtherTypesReadAsTheDefault) {
  auto store = PreferenceStore::inMemory();
  store->setInt("i", 4);
  store->setFloat("f", 2.5f);
  store->setString("s", "true");
  store->setString("True", "x");

  EXPECT_EQ(store->getInt("absent"), 0);
  EXPECT_EQ(store->getInt("absent", 1), 1);
  EXPECT_EQ(store->getFloat("absent"), 0.0f);
  EXPECT_EQ(store->getString("absent"), "");
  EXPECT_EQ(store->getInt("f", -1), -1);  // no conversion between types
  EXPECT_EQ(store->getInt("s", -1), -1);
  EXPECT_EQ(store->getFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->getFloat("s", -1.0f), -1.0f);
  EXPECT_EQ(store->getString("i", "d"), "d");
  EXPECT_EQ(store->getString("f", "d"), "d");
  EXPECT_EQ(store->getInt("I", -1), -1);  // keys are case-sensitive
  EXPECT_EQ(store->getString("true", "d"), "d");
  EXPECT_FALSE(store->hasKey("absent"));
}

TEST_F(PreferenceStoreTest, DeleteAllEmptiesMemoryAndTheFile) {
  {
    auto store = open();
    for (int i = 0; i < 10; ++i) store->setInt("k" + std::to_string(i), i);
    ASSERT_TRUE(store->flush());
    store->setString("unflushed", "u");
    store->deleteAll();
    EXPECT_EQ(store->size(), 0u);
    EXPECT_EQ(store->getInt("k3", -1), -1);
    EXPECT_EQ(store->getString("unflushed"), "");
    EXPECT_EQ(store->dirtyCount(), 1u);  // the pending clear
    store->setInt("after", 1);           // written after the clear: kept
    ASSERT_TRUE(store->flush());
  }
  {
    auto store = open();
    EXPECT_EQ(store->size(), 1u);
    EXPECT_EQ(store->getInt("after"), 1);
    store->deleteAll();
  }  // the destructor's flush carries the clear to disk
  auto store = open();
  EXPECT_EQ(store->size(), 0u);
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM prefs"), 0);
}

TEST_F(PreferenceStoreTest, AFlushIsOneTransactionAndAFlushOfNothingTouchesNoSql) {
  auto store = open();
  const auto commits = store->commitCount();
  for (int i = 0; i < 20; ++i) store->setInt("k" + std::to_string(i), i);
  store->setFloat("f", 1.5f);
  store->setString("s", "text");
  EXPECT_EQ(store->dirtyCount(), 22u);
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(store->commitCount(), commits + 1);
  EXPECT_EQ(RawDb(file()).count("SELECT count(*) FROM prefs"), 22);

  const auto statements = store->statementCount();
  EXPECT_TRUE(store->flush());
  // Writing the values the file already holds leaves nothing to flush.
  store->setInt("k3", 3);
  store->setFloat("f", 1.5f);
  store->setString("s", "text");
  EXPECT_EQ(store->dirtyCount(), 0u);
  EXPECT_TRUE(store->flush());
  store->flushIfDue(PreferenceStore::Clock::now() + 1h);
  EXPECT_EQ(store->statementCount(), statements);
  EXPECT_EQ(store->commitCount(), commits + 1);

  // -0 is not 0 on disk, so it is a change.
  store->setFloat("zero", 0.0f);
  ASSERT_TRUE(store->flush());
  store->setFloat("zero", -0.0f);
  EXPECT_EQ(store->dirtyCount(), 1u);
}

TEST_F(PreferenceStoreTest, FrameHookFlushesWritesOlderThanOneSecond) {
  auto store = open();
  const auto t0 = PreferenceStore::Clock::now();
  store->setInt("coins", 10);
  store->flushIfDue(t0 + 500ms);
  EXPECT_EQ(store->dirtyCount(), 1u);
  store->flushIfDue(t0 + 1100ms);
  EXPECT_EQ(store->dirtyCount(), 0u);
  store->waitUntilIdle();  // the worker writes it
  EXPECT_EQ(RawDb(file()).count("SELECT ival FROM prefs WHERE key = 'coins'"), 10);
}

TEST_F(PreferenceStoreTest, AFailedFlushKeepsTheDataLogsOnceAndRetriesAtMostOncePerSecond) {
  LogCapture log;
  auto store = open();
  store->setInt("coins", 1);
  ASSERT_TRUE(store->flush());

  RawDb other(file());
  ASSERT_EQ(other.exec("BEGIN IMMEDIATE"), SQLITE_OK);  // another writer holds the file
  store->setInt("coins", 2);
  store->setString("posX", "moved");
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(store->dirtyCount(), 2u);
  EXPECT_EQ(store->getInt("coins"), 2);

  const auto t0 = PreferenceStore::Clock::now() + 2s;
  store->flushIfDue(t0);  // due, fails: the hook now waits a second before the next try
  store->waitUntilIdle();
  const auto statements = store->statementCount();
  store->flushIfDue(t0 + 200ms);
  store->flushIfDue(t0 + 900ms);
  EXPECT_EQ(store->statementCount(), statements);
  EXPECT_EQ(
      storeProblems(log),
      std::vector<std::string>{
          "STORE: [prefs.sqlite3] flush failed: database is locked; kept in memory, will retry"});

  ASSERT_EQ(other.exec("COMMIT"), SQLITE_OK);
  store->flushIfDue(t0 + 1100ms);
  store->waitUntilIdle();
  EXPECT_EQ(store->dirtyCount(), 0u);
  EXPECT_TRUE(
      log.contains("STORE: [prefs.sqlite3] flush succeeded; the disk holds every change again"));
  EXPECT_EQ(other.count("SELECT ival FROM prefs WHERE key = 'coins'"), 2);
}

TEST_F(PreferenceStoreTest, AFolderRemovedWhileOpenIsWrittenAnewWithEverything) {
  auto store = open();
  store->setInt("stage", 4);
  store->setString("flag1", "true");
  ASSERT_TRUE(store->flush());
  fs::remove_all(dir());

  store->setInt("coins", 300);
  ASSERT_TRUE(store->flush());  // a flush into the unlinked file would report success and lose all
  store.reset();
  auto reopened = open();
  EXPECT_EQ(reopened->getInt("stage"), 4);
  EXPECT_EQ(reopened->getString("flag1"), "true");
  EXPECT_EQ(reopened->getInt("coins"), 300);
}

// ---- bad files ---------------------------------------------------------------------------------

struct BadFile {
  const char* name;
  void (*make)(const fs::path& file);
  const char* reason;  // the end of the log line
};

void makeGarbage(const fs::path& file) {
  std::mt19937 rng(7);
  std::string bytes(8192, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  writeFile(file, bytes);
  writeFile(file.string() + "-wal", "stale log");
}

void makeText(const fs::path& file) {
  writeFile(file, "level=3\nscore=200\n");
}

void makeForeign(const fs::path& file) {
  RawDb db(file);
  db.exec(
      "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users VALUES(1, 'a')");
}

void makeCorruptPage(const fs::path& file) {
  {
    auto store = PreferenceStore::open(file.parent_path());
    for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(40, 'v'));
  }
  // Past the header page: the table's b-tree pages.
  std::string bytes = readFile(file);
  ASSERT_GT(bytes.size(), 3 * 4096u);
  for (std::size_t i = 4096; i < 3 * 4096; i += 3) bytes[i] = static_cast<char>(0xA5);
  writeFile(file, bytes);
}

class BadFileTest : public PreferenceStoreTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadFileTest, IsMovedAsideAndKeptWithOneLineAndTheStoreStartsEmpty) {
  fs::create_directories(dir());
  GetParam().make(file());
  const std::string original = readFile(file());
  const bool hadWal = fs::exists(file().string() + "-wal");
  const std::string originalWal = hadWal ? readFile(file().string() + "-wal") : "";

  LogCapture log;
  auto store = open();
  EXPECT_TRUE(store->onDisk());
  EXPECT_EQ(store->size(), 0u);
  const auto problems = storeProblems(log);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(
      problems[0].starts_with("STORE: [prefs.sqlite3] moved aside to prefs.sqlite3.damaged-"))
      << problems[0];
  EXPECT_TRUE(problems[0].ends_with(GetParam().reason)) << problems[0];

  // The file itself, and beside it its journal files under the same new name.
  const auto aside = asideFiles();
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(readFile(aside[0]), original);  // kept byte for byte, never deleted
  for (const auto& p : aside)
    EXPECT_TRUE(p == aside[0] || p.string() == aside[0].string() + "-wal" ||
                p.string() == aside[0].string() + "-shm")
        << p;
  if (hadWal) {
    EXPECT_EQ(readFile(aside[0].string() + "-wal"), originalWal);
  }
  EXPECT_NE(problems[0].find(aside[0].filename().string()), std::string::npos);

  // The new file works, and the next start finds it sound.
  store->setInt("stage", 2);
  ASSERT_TRUE(store->flush());
  store.reset();
  log.clear();
  EXPECT_EQ(open()->getInt("stage"), 2);
  EXPECT_TRUE(storeProblems(log).empty());
  EXPECT_EQ(asideFiles().size(), aside.size());
}

INSTANTIATE_TEST_SUITE_P(Files, BadFileTest,
                         ::testing::Values(BadFile{"Garbage", makeGarbage, ": not a database"},
                                           BadFile{"TextFile", makeText, ": not a database"},
                                           BadFile{"ForeignTables", makeForeign,
                                                   ": a database of another program"},
                                           BadFile{"CorruptPage", makeCorruptPage, ")"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(PreferenceStoreTest, TwoBadStartsInOneSecondKeepBothFiles) {
  fs::create_directories(dir());
  makeText(file());
  open().reset();
  makeText(file());
  open().reset();
  EXPECT_EQ(asideFiles().size(), 2u);
}

// ---- an unusable folder ------------------------------------------------------------------------

TEST_F(PreferenceStoreTest, AnUnwritableFolderRunsInMemoryAndTheDataReachesDiskLater) {
  // Tests run as root, where permissions do not stop writes: a path below a regular file does.
  const fs::path blocker = tmp_ / "file";
  writeFile(blocker, "not a folder");
  const fs::path data = blocker / "sub";

  LogCapture log;
  auto store = PreferenceStore::open(data);
  EXPECT_FALSE(store->onDisk());
  store->setInt("stage", 5);
  store->setString("flag2", "true");
  EXPECT_FALSE(store->flush());
  EXPECT_FALSE(store->flush());
  store->flushIfDue(PreferenceStore::Clock::now() + 5s);
  EXPECT_EQ(store->getInt("stage"), 5);
  EXPECT_EQ(store->dirtyCount(), 2u);
  const auto problems = storeProblems(log);
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_TRUE(problems[0].starts_with("STORE: [prefs.sqlite3] cannot create data folder "))
      << problems[0];
  EXPECT_TRUE(problems[0].ends_with("; kept in memory, will retry")) << problems[0];

  fs::remove(blocker);
  EXPECT_TRUE(store->flush());
  EXPECT_TRUE(store->onDisk());
  store.reset();
  auto reopened = PreferenceStore::open(data);
  EXPECT_EQ(reopened->getInt("stage"), 5);
  EXPECT_EQ(reopened->getString("flag2"), "true");
}

// A value written while the file could not be read was never compared with the stored one: the
// file wins, and keys it lacks are written.
TEST_F(PreferenceStoreTest, ALateFileWinsOverValuesWrittenBeforeItWasRead) {
  const fs::path blocker = tmp_ / "file";
  writeFile(blocker, "x");
  auto store = PreferenceStore::open(blocker / "sub");
  store->setInt("stage", 9);
  store->setInt("new", 3);
  fs::remove(blocker);
  {
    auto earlier = PreferenceStore::open(blocker / "sub");  // e.g. the folder came back
    earlier->setInt("stage", 1);
    earlier->setInt("owned", 1);
  }
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(store->getInt("stage"), 1);
  EXPECT_EQ(store->getInt("owned"), 1);
  EXPECT_EQ(store->getInt("new"), 3);
  store.reset();
  auto reopened = PreferenceStore::open(blocker / "sub");
  EXPECT_EQ(reopened->getInt("stage"), 1);
  EXPECT_EQ(reopened->getInt("new"), 3);
}

TEST_F(PreferenceStoreTest, CurrentIsTheLatestLiveStore) {
  auto first = PreferenceStore::inMemory();
  EXPECT_EQ(PreferenceStore::current(), first.get());
  auto second = open();
  EXPECT_EQ(PreferenceStore::current(), second.get());
  second.reset();
  EXPECT_EQ(PreferenceStore::current(), nullptr);
}

}  // namespace

namespace {

// The store as the engine runs it: its own flushes at the end of a frame, on focus loss and at
// shutdown.
TEST(PreferenceStoreInEngine, FlushesAtFrameEndAfterASecondOnFocusLossAndAtShutdown) {
  support::TempDir tmp("store-engine");
  {
    engine::Engine eng;
    auto& store = eng.addSystem(PreferenceStore::open(tmp.path()));
    store.setInt("coins", 1);
    eng.frame();
    EXPECT_EQ(store.dirtyCount(), 1u);  // younger than a second: left for later
    std::this_thread::sleep_for(PreferenceStore::kAutoFlushDelay + 50ms);
    eng.frame();
    EXPECT_EQ(store.dirtyCount(), 0u);

    store.setInt("coins", 2);
    eng.notifyFocusLost();
    EXPECT_EQ(store.dirtyCount(), 0u);
    store.setInt("coins", 3);
  }
  EXPECT_EQ(PreferenceStore::open(tmp.path())->getInt("coins"), 3);
}

}  // namespace

namespace {

// Constant keys are remembered by the address of their text, so a frame's repeated reads find
// their entry at once. Two literals laid out back to back ("FireX" then "Customized1", as a
// compiler places them) must not share a remembered slot, or every read misses.
TEST(PreferenceStoreLookup, AdjacentConstantKeysKeepTheirRememberedLookups) {
  // Placed where an address-and-length mix once made the two texts share a slot.
  alignas(64) static constexpr char kText[] = "....................FireX\0Customized1";
  const std::string_view a(kText + 20, 5), b(kText + 26, 11);
  auto store = engine::PreferenceStore::inMemory();
  store->setFloat(a, 1.0f);
  store->setString(b, "true");
  float sum = 0.0f;
  std::size_t len = 0;
  for (int i = 0; i < 100; ++i) {
    sum += store->getFloat(a);
    len += store->getString(b).size();
  }
  EXPECT_EQ(sum, 100.0f);
  EXPECT_EQ(len, 400u);
  EXPECT_EQ(store->lookupMisses(), 2u);  // the first read of each, then always remembered
  // A buffer reused for another key of the same length is not taken for the remembered one.
  std::string reused = "KeyAA";
  store->setInt("KeyAA", 1);
  store->setInt("KeyBB", 2);
  EXPECT_EQ(store->getInt(reused), 1);
  reused = "KeyBB";  // same characters' address, other text
  EXPECT_EQ(store->getInt(reused), 2);
}

}  // namespace
