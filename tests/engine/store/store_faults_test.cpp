// The store against a disk that fails on command (a fault-injecting VFS): what the file holds is
// never lost or replaced by values the game never read, changes kept in memory reach the disk
// once it is back, and each kind of trouble is told once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"
#include "tests/support/fault_vfs.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;
using engine::PreferenceStore;
using Problem = engine::PreferenceStore::Problem;
using namespace std::chrono_literals;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StoreFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // What a player has after some play, written before any fault.
    auto store = PreferenceStore::open(dir());
    store->setInt("score", 5000);
    store->setInt("level", 7);
    store->setString("flag", "true");
    ASSERT_TRUE(store->flush());
  }

  fs::path dir() const { return tmp_ / "data"; }
  fs::path file() const { return dir() / PreferenceStore::kFileName; }

  // An integer as the file holds it, read past the faults (the system's own VFS), or -1.
  long long stored(const std::string& key) const {
    sqlite3* db = nullptr;
    long long v = -1;
    if (sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, "unix") == SQLITE_OK) {
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &st, nullptr) ==
          SQLITE_OK) {
        sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW) v = sqlite3_column_int64(st, 0);
      }
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return v;
  }

  static std::vector<std::string> problems(const LogCapture& log) {
    std::vector<std::string> out;
    for (const auto& l : log.lines())
      if (l.level >= LogLevel::Warning && l.text.rfind("STORE:", 0) == 0) out.push_back(l.text);
    return out;
  }

  bool anythingMovedAside() const {
    for (const auto& e : fs::directory_iterator(dir()))
      if (e.path().filename().string().find(".damaged-") != std::string::npos) return true;
    return false;
  }

  // The frame hook a while later, and the worker's answer.
  static void laterFrame(PreferenceStore& store, std::chrono::seconds later) {
    store.flushIfDue(PreferenceStore::Clock::now() + later);
    store.waitUntilIdle();
  }

  support::FaultVfs faults_;  // outlives every store of the test
  support::TempDir tmp_{"store-faults"};
};

// ---- a file that cannot be read at start ------------------------------------------------------

struct StartFault {
  const char* name;
  void (*inject)(support::FaultVfs&);
  const char* reason;  // SQLite's words, at the end of the one log line
};

class UnreadableAtStart : public StoreFaultsTest,
                          public ::testing::WithParamInterface<StartFault> {};

TEST_P(UnreadableAtStart, StoredValuesWinOverEverythingWrittenMeanwhileAndTheFileStays) {
  const std::string bytes = readFile(file());
  GetParam().inject(faults_);
  LogCapture log;
  auto store = PreferenceStore::open(dir());
  EXPECT_FALSE(store->onDisk());
  EXPECT_EQ(store->problem(), Problem::NotRead);
  EXPECT_EQ(store->getInt("score"), 0);  // playing from memory, as a fresh install would

  // What the main menu does at once: all eight progress keys, with the values it saw.
  store->setInt("score", 0);
  store->setInt("level", 1);
  store->setInt("sensitivity", 4);  // a key the file does not hold
  store->deleteAll();               // even a reset of what it never saw deletes nothing
  store->setInt("score", 0);
  store->setInt("level", 1);
  store->setInt("sensitivity", 4);
  EXPECT_FALSE(store->save());
  EXPECT_FALSE(store->flush());
  laterFrame(*store, 2s);
  EXPECT_EQ(store->takeProblemToTell(), Problem::NotRead);
  EXPECT_EQ(store->takeProblemToTell(), Problem::None);  // told once

  const auto lines = problems(log);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].starts_with("STORE: [prefs.sqlite3] cannot open ")) << lines[0];
  EXPECT_TRUE(lines[0].ends_with(std::string(GetParam().reason) + "; kept in memory, will retry"))
      << lines[0];
  // "Cannot open" is not "damaged": the file stays where it is, as it was.
  EXPECT_FALSE(anythingMovedAside());
  EXPECT_EQ(readFile(file()), bytes);

  faults_.heal();
  laterFrame(*store, 4s);
  EXPECT_TRUE(store->onDisk());
  EXPECT_EQ(store->problem(), Problem::None);
  EXPECT_EQ(store->getInt("score"), 5000);
  EXPECT_EQ(store->getInt("level"), 7);
  EXPECT_EQ(store->getString("flag"), "true");
  EXPECT_EQ(store->dirtyCount(), 0u);
  EXPECT_EQ(stored("score"), 5000);
  EXPECT_EQ(stored("level"), 7);
  EXPECT_EQ(stored("sensitivity"), 4);
  EXPECT_TRUE(log.contains(
      "STORE: [prefs.sqlite3] read at last; its values replace 2 written while it could not be "
      "read"));

  // From now on the file has been read, so the game's writes are the truth again.
  store->setInt("score", 5100);
  ASSERT_TRUE(store->flush());
  EXPECT_EQ(stored("score"), 5100);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, UnreadableAtStart,
    ::testing::Values(StartFault{"DiskIoError",
                                 [](support::FaultVfs& f) { f.failReads(SQLITE_IOERR_READ); },
                                 ": disk I/O error"},
                      StartFault{"Locked", [](support::FaultVfs& f) { f.failLocks(SQLITE_BUSY); },
                                 ": database is locked"},
                      StartFault{"CannotOpen",
                                 [](support::FaultVfs& f) { f.failOpens(SQLITE_CANTOPEN); },
                                 ": unable to open database file"}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- saves that fail -------------------------------------------------------------------------

struct SaveFault {
  const char* name;
  void (*inject)(support::FaultVfs&);
  const char* reason;
};

class FailingSaves : public StoreFaultsTest, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(FailingSaves, KeepTheFileAsItWasAndWriteEverythingOnceTheDiskIsBack) {
  LogCapture log;
  auto store = PreferenceStore::open(dir());
  ASSERT_EQ(store->getInt("score"), 5000);
  GetParam().inject(faults_);
  store->setInt("score", 5250);
  store->setString("flag", "false");
  store->setFloat("posX", 12.5f);
  store->save();
  store->waitUntilIdle();
  EXPECT_FALSE(store->flush());
  laterFrame(*store, 2s);
  EXPECT_GT(faults_.faults(), 0);
  EXPECT_EQ(store->problem(), Problem::NotSaving);
  EXPECT_EQ(store->dirtyCount(), 3u);
  EXPECT_EQ(store->getInt("score"), 5250);
  EXPECT_EQ(stored("score"), 5000);  // the last completed save, whole
  EXPECT_EQ(store->takeProblemToTell(), Problem::NotSaving);
  EXPECT_EQ(store->takeProblemToTell(), Problem::None);
  EXPECT_EQ(problems(log), std::vector<std::string>{"STORE: [prefs.sqlite3] flush failed: " +
                                                    std::string(GetParam().reason) +
                                                    "; kept in memory, will retry"});

  faults_.heal();
  laterFrame(*store, 4s);
  EXPECT_EQ(store->problem(), Problem::None);
  EXPECT_EQ(store->dirtyCount(), 0u);
  EXPECT_TRUE(
      log.contains("STORE: [prefs.sqlite3] flush succeeded; the disk holds every change again"));
  store.reset();
  auto reopened = PreferenceStore::open(dir());
  EXPECT_EQ(reopened->getInt("score"), 5250);
  EXPECT_EQ(reopened->getString("flag"), "false");
  EXPECT_EQ(reopened->getFloat("posX"), 12.5f);
  EXPECT_EQ(reopened->getInt("level"), 7);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailingSaves,
    ::testing::Values(SaveFault{"DiskIoError",
                                [](support::FaultVfs& f) { f.failWrites(SQLITE_IOERR_WRITE); },
                                "disk I/O error"},
                      SaveFault{"DiskFull", [](support::FaultVfs& f) { f.failWrites(SQLITE_FULL); },
                                "database or disk is full"},
                      SaveFault{"Locked", [](support::FaultVfs& f) { f.failLocks(SQLITE_BUSY); },
                                "database is locked"}),
    [](const auto& p) { return std::string(p.param.name); });

// A read-only file (here: opened read-only from the start) still gives the player the progress.
TEST_F(StoreFaultsTest, AReadOnlyFileIsReadAndToldAboutOnce) {
  faults_.openReadOnly(true);
  LogCapture log;
  auto store = PreferenceStore::open(dir());
  EXPECT_EQ(store->getInt("score"), 5000);
  store->setInt("score", 5400);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(store->takeProblemToTell(), Problem::NotSaving);
  laterFrame(*store, 2s);
  laterFrame(*store, 4s);
  EXPECT_EQ(store->takeProblemToTell(), Problem::None);
  EXPECT_EQ(problems(log).size(), 1u);
  faults_.heal();
  laterFrame(*store, 6s);
  EXPECT_EQ(stored("score"), 5400);
}

// A folder where the write-ahead log's shared memory belongs: the file reads, but every write is
// refused until the folder goes.
TEST_F(StoreFaultsTest, ADirectoryInPlaceOfTheSharedMemoryFileIsRetriedUntilItGoes) {
  const fs::path shm = file().string() + "-shm";
  fs::create_directory(shm);
  LogCapture log;
  auto store = PreferenceStore::open(dir());
  EXPECT_EQ(store->getInt("score"), 5000);
  store->setInt("score", 5600);
  EXPECT_FALSE(store->flush());
  EXPECT_EQ(store->problem(), Problem::NotSaving);
  EXPECT_EQ(store->takeProblemToTell(), Problem::NotSaving);
  laterFrame(*store, 2s);
  EXPECT_EQ(problems(log).size(), 1u);
  fs::remove(shm);
  laterFrame(*store, 4s);
  EXPECT_EQ(store->problem(), Problem::None);
  EXPECT_EQ(stored("score"), 5600);
}

// ---- busy for a moment -------------------------------------------------------------------------

TEST_F(StoreFaultsTest, ALockHeldBrieflyIsWaitedForAtOpenAndAtSave) {
  LogCapture log;
  faults_.busyFor(3);
  auto store = PreferenceStore::open(dir());
  EXPECT_EQ(store->getInt("score"), 5000);
  faults_.busyFor(3);
  store->setInt("score", 5001);
  EXPECT_TRUE(store->flush());
  EXPECT_GE(faults_.faults(), 6);
  EXPECT_EQ(stored("score"), 5001);
  EXPECT_TRUE(problems(log).empty()) << problems(log).front();
}

// ---- where saves run on the main thread --------------------------------------------------------

TEST_F(StoreFaultsTest, WithoutAWorkerSavesCommitAtOnceAndCheckpointOnlyWhenAsked) {
  auto store = PreferenceStore::open(dir(), PreferenceStore::SaveThread::Main);
  EXPECT_EQ(store->saveThread(), PreferenceStore::SaveThread::Main);
  int committed = 0;
  const auto mainThread = std::this_thread::get_id();
  store->setOnCommitted([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++committed;
  });
  const fs::path wal = file().string() + "-wal";
  // More log pages than an automatic checkpoint would ever let pile up.
  for (int i = 0; i < 1200; ++i) {
    store->setInt("k" + std::to_string(i % 50), i);
    ASSERT_TRUE(store->save());
  }
  EXPECT_EQ(committed, 1200);
  EXPECT_EQ(store->dirtyCount(), 0u);
  EXPECT_GT(fs::file_size(wal), 1000u * 4096u);

  faults_.failSyncs(SQLITE_IOERR_FSYNC);  // a checkpoint that fails keeps everything in the log
  store->checkpointNow();
  EXPECT_GT(fs::file_size(wal), 1000u * 4096u);
  faults_.heal();
  store->checkpointNow();
  EXPECT_EQ(fs::file_size(wal), 0u);
  EXPECT_EQ(stored("k49"), 1199);
  EXPECT_EQ(stored("score"), 5000);
}

// With a worker the callback still runs on the main thread, when the frame learns of the commit.
TEST_F(StoreFaultsTest, WithAWorkerTheCommitIsReportedOnTheMainThread) {
  auto store = PreferenceStore::open(dir());
  EXPECT_EQ(store->saveThread(), PreferenceStore::SaveThread::Worker);
  int committed = 0;
  const auto mainThread = std::this_thread::get_id();
  store->setOnCommitted([&] {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++committed;
  });
  store->setInt("score", 1);
  store->save();
  store->waitUntilIdle();
  EXPECT_EQ(committed, 1);
  EXPECT_EQ(stored("score"), 1);
}

}  // namespace
