// A SQLite VFS for tests that passes everything to the system's VFS and fails opens, writes,
// syncs and locks on command: an I/O error, a full disk, a busy (locked) file, a file that cannot
// be opened, or one that opens read-only. While it lives it is the default VFS, so every
// connection opened by the code under test goes through it. Faults may be switched from the test
// thread while a store's save worker uses the files.
#pragma once

#include <atomic>

struct sqlite3_vfs;

namespace support {

class FaultVfs {
 public:
  FaultVfs();
  ~FaultVfs();
  FaultVfs(const FaultVfs&) = delete;
  FaultVfs& operator=(const FaultVfs&) = delete;

  // Each takes a SQLite result code (SQLITE_IOERR_WRITE, SQLITE_FULL, SQLITE_BUSY, ...) and
  // fails every such call with it until heal(); 0 lets them through.
  void failOpens(int rc) { openRc_ = rc; }  // of the database file itself
  void failReads(int rc) { readRc_ = rc; }
  void failWrites(int rc) { writeRc_ = rc; }  // database file and write-ahead log
  void failSyncs(int rc) { syncRc_ = rc; }
  void failLocks(int rc) { lockRc_ = rc; }  // file locks and the log's shared-memory locks
  // The next `n` lock calls answer SQLITE_BUSY, then locks work again (a lock held briefly).
  void busyFor(int n) { busyLeft_ = n; }
  // The database file opens read-only, as a file without write permission would.
  void openReadOnly(bool on) { readOnly_ = on; }
  void heal();

  // Calls failed on command so far.
  int faults() const { return faults_; }

  // Used by the VFS callbacks.
  struct Shim;

 private:
  friend struct Shim;
  sqlite3_vfs* vfs_ = nullptr;
  std::atomic<int> openRc_{0}, readRc_{0}, writeRc_{0}, syncRc_{0}, lockRc_{0}, busyLeft_{0};
  std::atomic<bool> readOnly_{false};
  std::atomic<int> faults_{0};
};

}  // namespace support
