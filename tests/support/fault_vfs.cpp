// FaultVfs: a pass-through VFS whose files fail calls while a fault is switched on.
#include "tests/support/fault_vfs.h"

#include <sqlite3.h>

#include <cstddef>

namespace support {
namespace {

sqlite3_vfs* realVfs(sqlite3_vfs* vfs);

// Our file, followed in the same allocation by the system VFS's file it wraps.
struct FaultFile {
  // Must stay the first member: SQLite only holds a pointer to this struct, and self() casts that
  // pointer back to a FaultFile.
  sqlite3_file base;
  FaultVfs* owner;
  int flags;
  sqlite3_file* real;
};

// Rounds the size up to a multiple of 16 so the wrapped file starts aligned behind ours: 32 stays
// 32, 40 becomes 48. open() and szOsFile must use the same offset.
constexpr std::size_t kRealOffset = (sizeof(FaultFile) + 15) / 16 * 16;

FaultFile* self(sqlite3_file* f) {
  return reinterpret_cast<FaultFile*>(f);
}
sqlite3_file* inner(sqlite3_file* f) {
  return self(f)->real;
}
const sqlite3_io_methods* io(sqlite3_file* f) {
  return inner(f)->pMethods;
}

}  // namespace

// Holds the struct registered with SQLite. VFS-level callbacks find it through pAppData;
// file-level ones reach the switches through the owner in each FaultFile. A switch is checked
// before forwarding, so a call failed on command never reaches the system VFS.
struct FaultVfs::Shim {
  sqlite3_vfs vfs{};
  sqlite3_vfs* real = nullptr;  // the system VFS
  FaultVfs* owner = nullptr;

  // A fault's code when it is on (and counted), else 0.
  static int fault(FaultVfs* o, std::atomic<int>& rc) {
    // Loaded once, so the value tested is the value returned even if the test thread heals in
    // between.
    const int code = rc.load();
    if (code != 0) ++o->faults_;
    return code;
  }
  // lockRc_ wins and leaves the busyFor() count untouched. Otherwise each call takes one unit:
  // after busyFor(2) two lock calls get SQLITE_BUSY and the third passes. A failed
  // compare-exchange reloads left, so two threads cannot spend the same unit.
  static int busy(FaultVfs* o) {
    if (const int rc = fault(o, o->lockRc_)) return rc;
    for (int left = o->busyLeft_.load(); left > 0;) {
      if (o->busyLeft_.compare_exchange_weak(left, left - 1)) {
        ++o->faults_;
        return SQLITE_BUSY;
      }
    }
    return 0;
  }

  static int close(sqlite3_file* f) { return io(f)->xClose(inner(f)); }
  static int read(sqlite3_file* f, void* buf, int amt, sqlite3_int64 off) {
    if (const int rc = fault(self(f)->owner, self(f)->owner->readRc_)) return rc;
    return io(f)->xRead(inner(f), buf, amt, off);
  }
  static int write(sqlite3_file* f, const void* buf, int amt, sqlite3_int64 off) {
    // Rollback journals and temporary files still take writes; only the database and its log are
    // hit.
    if (self(f)->flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL))
      if (const int rc = fault(self(f)->owner, self(f)->owner->writeRc_)) return rc;
    return io(f)->xWrite(inner(f), buf, amt, off);
  }
  static int truncate(sqlite3_file* f, sqlite3_int64 size) {
    return io(f)->xTruncate(inner(f), size);
  }
  static int sync(sqlite3_file* f, int flags) {
    if (const int rc = fault(self(f)->owner, self(f)->owner->syncRc_)) return rc;
    return io(f)->xSync(inner(f), flags);
  }
  static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
    return io(f)->xFileSize(inner(f), size);
  }
  static int lock(sqlite3_file* f, int level) {
    if (const int rc = busy(self(f)->owner)) return rc;
    return io(f)->xLock(inner(f), level);
  }
  // Not faulted, so a connection can still give up its locks while lockRc_ is set.
  static int unlock(sqlite3_file* f, int level) { return io(f)->xUnlock(inner(f), level); }
  static int checkReserved(sqlite3_file* f, int* out) {
    return io(f)->xCheckReservedLock(inner(f), out);
  }
  static int fileControl(sqlite3_file* f, int op, void* arg) {
    return io(f)->xFileControl(inner(f), op, arg);
  }
  static int sectorSize(sqlite3_file* f) { return io(f)->xSectorSize(inner(f)); }
  static int deviceCharacteristics(sqlite3_file* f) {
    return io(f)->xDeviceCharacteristics(inner(f));
  }
  static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return io(f)->xShmMap(inner(f), page, size, extend, out);
  }
  static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
    // Only taking an exclusive lock fails (another writer); unlocks and readers' locks pass.
    if ((flags & SQLITE_SHM_LOCK) && (flags & SQLITE_SHM_EXCLUSIVE))
      if (const int rc = busy(self(f)->owner)) return rc;
    return io(f)->xShmLock(inner(f), offset, n, flags);
  }
  static void shmBarrier(sqlite3_file* f) { io(f)->xShmBarrier(inner(f)); }
  static int shmUnmap(sqlite3_file* f, int deleteFlag) {
    return io(f)->xShmUnmap(inner(f), deleteFlag);
  }
  static int fetch(sqlite3_file* f, sqlite3_int64 off, int amt, void** out) {
    return io(f)->xFetch(inner(f), off, amt, out);
  }
  static int unfetch(sqlite3_file* f, sqlite3_int64 off, void* p) {
    return io(f)->xUnfetch(inner(f), off, p);
  }

  // Filled by position, so the order must follow sqlite3_io_methods: swapping lock and unlock
  // would still compile. The leading 3 promises SQLite the shared-memory and fetch entries, so the
  // wrapped file has to supply them too.
  static constexpr sqlite3_io_methods kMethods = {3,
                                                  close,
                                                  read,
                                                  write,
                                                  truncate,
                                                  sync,
                                                  fileSize,
                                                  lock,
                                                  unlock,
                                                  checkReserved,
                                                  fileControl,
                                                  sectorSize,
                                                  deviceCharacteristics,
                                                  shmMap,
                                                  shmLock,
                                                  shmBarrier,
                                                  shmUnmap,
                                                  fetch,
                                                  unfetch};

  static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags,
                  int* outFlags) {
    Shim* shim = static_cast<Shim*>(vfs->pAppData);
    FaultVfs* o = shim->owner;
    FaultFile* f = self(file);
    // SQLite calls xClose even after a failed xOpen when pMethods is set. Clearing it first lets
    // the early return below leave without a close on a real file that was never opened.
    f->base.pMethods = nullptr;
    f->owner = o;
    f->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kRealOffset);
    if (flags & SQLITE_OPEN_MAIN_DB) {
      if (const int rc = fault(o, o->openRc_)) return rc;
      if (o->readOnly_ && (flags & SQLITE_OPEN_READWRITE)) {
        // CREATE is only valid with READWRITE, so both go: READWRITE | CREATE | MAIN_DB becomes
        // READONLY | MAIN_DB, and a missing database is not created. This counts as a fault
        // although the open itself may succeed.
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        ++o->faults_;
      }
    }
    f->flags = flags;
    const int rc = shim->real->xOpen(shim->real, name, f->real, flags, outFlags);
    // Follows the real file rather than rc: if a failed open still set its methods, SQLite has to
    // close it, and that goes through close().
    if (f->real->pMethods) f->base.pMethods = &kMethods;
    return rc;
  }
};

namespace {

sqlite3_vfs* realVfs(sqlite3_vfs* vfs) {
  return static_cast<FaultVfs::Shim*>(vfs->pAppData)->real;
}

}  // namespace

FaultVfs::FaultVfs() {
  auto* shim = new Shim;
  // Must be looked up before the registration below; afterwards the default is this VFS, and calls
  // would forward to themselves.
  shim->real = sqlite3_vfs_find(nullptr);
  shim->owner = this;
  sqlite3_vfs& v = shim->vfs;
  const sqlite3_vfs& r = *shim->real;
  v.iVersion = 3;
  // SQLite allocates this many bytes per open file: our part, the padding and the system's part.
  v.szOsFile = static_cast<int>(kRealOffset) + r.szOsFile;
  v.mxPathname = r.mxPathname;
  v.zName = "velmora-test-faults";
  v.pAppData = shim;
  v.xOpen = &Shim::open;
  // Captureless lambdas convert to the plain function pointers SQLite takes. Each passes on the
  // system VFS's own struct, not ours, since its functions may read their own pAppData from it.
  v.xDelete = [](sqlite3_vfs* s, const char* name, int syncDir) {
    return realVfs(s)->xDelete(realVfs(s), name, syncDir);
  };
  v.xAccess = [](sqlite3_vfs* s, const char* name, int flags, int* out) {
    return realVfs(s)->xAccess(realVfs(s), name, flags, out);
  };
  v.xFullPathname = [](sqlite3_vfs* s, const char* name, int n, char* out) {
    return realVfs(s)->xFullPathname(realVfs(s), name, n, out);
  };
  v.xDlOpen = [](sqlite3_vfs* s, const char* name) {
    return realVfs(s)->xDlOpen(realVfs(s), name);
  };
  v.xDlError = [](sqlite3_vfs* s, int n, char* out) { realVfs(s)->xDlError(realVfs(s), n, out); };
  v.xDlSym = [](sqlite3_vfs* s, void* h, const char* sym) {
    return realVfs(s)->xDlSym(realVfs(s), h, sym);
  };
  v.xDlClose = [](sqlite3_vfs* s, void* h) { realVfs(s)->xDlClose(realVfs(s), h); };
  v.xRandomness = [](sqlite3_vfs* s, int n, char* out) {
    return realVfs(s)->xRandomness(realVfs(s), n, out);
  };
  v.xSleep = [](sqlite3_vfs* s, int us) { return realVfs(s)->xSleep(realVfs(s), us); };
  v.xCurrentTime = [](sqlite3_vfs* s, double* out) {
    return realVfs(s)->xCurrentTime(realVfs(s), out);
  };
  v.xGetLastError = [](sqlite3_vfs* s, int n, char* out) {
    return realVfs(s)->xGetLastError(realVfs(s), n, out);
  };
  v.xCurrentTimeInt64 = [](sqlite3_vfs* s, sqlite3_int64* out) {
    return realVfs(s)->xCurrentTimeInt64(realVfs(s), out);
  };
  v.xSetSystemCall = [](sqlite3_vfs* s, const char* name, sqlite3_syscall_ptr p) {
    return realVfs(s)->xSetSystemCall(realVfs(s), name, p);
  };
  v.xGetSystemCall = [](sqlite3_vfs* s, const char* name) {
    return realVfs(s)->xGetSystemCall(realVfs(s), name);
  };
  v.xNextSystemCall = [](sqlite3_vfs* s, const char* name) {
    return realVfs(s)->xNextSystemCall(realVfs(s), name);
  };
  vfs_ = &v;
  sqlite3_vfs_register(vfs_, 1);
}

// Connections opened through this VFS must be closed first, since they keep pointers to the struct
// freed here. The system VFS becomes the default again before the delete.
FaultVfs::~FaultVfs() {
  Shim* shim = static_cast<Shim*>(vfs_->pAppData);
  sqlite3_vfs_unregister(vfs_);
  sqlite3_vfs_register(shim->real, 1);
  delete shim;
}

// Each store is atomic but the group is not: a worker may still meet one fault when others are
// already off. faults_ is kept, so the count runs on across a heal.
void FaultVfs::heal() {
  openRc_ = readRc_ = writeRc_ = syncRc_ = lockRc_ = busyLeft_ = 0;
  readOnly_ = false;
}

}  // namespace support
