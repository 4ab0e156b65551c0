// The file side of the preference store: one SQLite connection to <dataDir>/prefs.sqlite3, what is
// waiting to be written to it, and a copy of what it holds. It runs on the store's save worker (or
// on the main thread where there are no threads) and never touches the store's in-memory map:
// the main thread hands it batches of changes and reads back reports.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine::store {

using Value = std::variant<std::int32_t, float, std::string>;

struct Row {
  std::string key;
  Value value;
};

// Changes handed over by the main thread in one go.
struct Batch {
  std::uint64_t seq = 0;
  bool clear = false;  // deleteAll() before the rows
  // Written before this session read the file: such a value was never compared with what the file
  // holds, so it must not replace a stored value.
  bool provisional = false;
  std::vector<Row> rows;
};

// Why the disk does not hold what memory holds.
enum class Problem : std::uint8_t {
  None,
  NotRead,    // the file could not be read: the game plays from memory
  NotSaving,  // the file was read, but changes cannot be written
};

// What one attempt found, handed back to the main thread.
struct Report {
  bool attempted = false;     // batches were taken in and written (else: a checkpoint only)
  std::uint64_t doneSeq = 0;  // every batch up to this one has been taken in
  bool ok = true;             // the file holds everything taken in
  bool committed = false;     // a transaction was committed
  Problem problem = Problem::None;
  std::string failure;                                  // when !ok: what failed, for the log
  std::vector<std::pair<LogLevel, std::string>> lines;  // to log on the main thread
  // Rows read from the file: the first read of the session (the file wins over provisional
  // values), or on a later open the keys this session never stored (memory wins, they are
  // adopted).
  bool haveRows = false;
  bool firstRead = false;
  std::vector<Row> rows;
};

class StoreFile {
 public:
  // A busy file (another connection holds a lock) is waited for this long per statement.
  static constexpr int kBusyTimeoutMs = 250;

  // With autoCheckpoint off, the write-ahead log is copied into the file only by checkpoint().
  StoreFile(std::filesystem::path path, bool autoCheckpoint);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Adds a batch to what is waiting to be written (later values replace earlier ones).
  void take(Batch&& batch);
  // Opens the file when needed (reading its rows into the report), then writes everything waiting
  // in one transaction.
  void attempt(Report& out);
  // Copies the write-ahead log into the file and empties it.
  void checkpoint(Report& out);
  void close();
  // How long a busy file is waited for (kBusyTimeoutMs at first). Where saves run on the main
  // thread, a frame must not wait on another program's lock: the store sets 0 after opening.
  void setBusyTimeout(int ms);

  bool isOpen() const { return db_ != nullptr; }
  bool hasRead() const { return fileRead_; }

  // Counted on this connection by SQLite's hooks; read from any thread.
  std::atomic<std::uint64_t> commits{0};
  std::atomic<std::uint64_t> statements{0};

 private:
  enum class OpenResult { Ok, MoveAside, Failed };
  struct Pending {
    Value value;
    bool provisional = false;
  };

  bool attach(Report& out);
  OpenResult openFile(std::string& reason, std::vector<Row>& rows, Report& out);
  bool prepareStatements(std::string& reason);
  bool loadRows(std::vector<Row>& rows, std::string& reason, Report& out);
  bool moveAside(std::string_view reason, Report& out);
  bool fileStillOurs() const;
  bool writePending(std::string& reason, int& code);
  Problem problemNow() const { return fileRead_ ? Problem::NotSaving : Problem::NotRead; }

  std::filesystem::path path_;
  bool autoCheckpoint_;
  int busyTimeoutMs_ = kBusyTimeoutMs;

  std::unordered_map<std::string, Pending> pending_;
  bool clearPending_ = false;
  bool clearProvisional_ = false;
  bool fileRead_ = false;                          // the file's rows have been read this session
  std::unordered_map<std::string, Value> onDisk_;  // what the file holds, once read
  std::unordered_set<std::string> readKeys_;       // the keys the file held at the first read

  sqlite3* db_ = nullptr;
  std::uint64_t fileDev_ = 0, fileIno_ = 0;  // identity of the file the connection has open
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* clear_ = nullptr;
};

}  // namespace engine::store
