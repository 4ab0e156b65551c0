// libFuzzer target for opening a store file: any bytes as prefs.sqlite3 must open (or be moved
// aside, kept byte for byte) without a crash, read every kind of value, and then keep what a
// successful flush wrote across a reopen. Runs in a folder of its own under /dev/shm when there
// is one. `make fuzz` builds and runs it with the seed corpus in fuzz/corpus/store_open.
//
// Speed (each run opens a store twice, so SQLite's costs dominate): the process's SQLite is set up
// once, before the first run, with
// - the "unix-excl" VFS as the default: the real files and the real open, check, move-aside and
//   write-ahead-log code, with the log's index in memory instead of a -shm file and its locks
//   (one process uses the files);
// - SQLite's memory from this file's heap (SqliteHeap) rather than one sanitizer allocation per
//   block, which the system SQLite, built without its lookaside allocator, asks for hundreds of
//   times a statement.
#include <sanitizer/asan_interface.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace fs = std::filesystem;

namespace {

// SQLite's memory: blocks in power-of-two classes, reused from lists of freed blocks. What the
// sanitizer would catch in the store's use of SQLite's memory it still catches: the 16 bytes
// before a block and everything past its size are poisoned, a freed block stays poisoned in a
// quarantine of recent frees before it is given out again, and the blocks SQLite holds at the end
// of a run must be those it held at the start (a statement or connection the store forgot to
// finalize or close). One thread uses SQLite here (saves run on the calling thread).
//
// Its functions run outside the sanitizer's checks (they read the poisoned headers) and the
// fuzzer's coverage (the heap's branches would steer the fuzzing).
#define VM_HEAP_FN __attribute__((no_sanitize("address", "coverage")))
class SqliteHeap {
 public:
  static void install() {
    static const sqlite3_mem_methods methods = {malloc,  free, realloc,  size,
                                                roundup, init, shutdown, nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) std::abort();
  }
  // Blocks given out and not freed.
  static std::size_t live() { return live_; }

 private:
  // Before each block, poisoned.
  struct Header {
    std::uint32_t size;   // bytes asked for, rounded up to 8
    std::uint32_t klass;  // index into Lists::free, or kDirect
    std::uint64_t unused;
  };
  static_assert(sizeof(Header) == 16);
  static constexpr std::uint32_t kMinShift = 5, kClasses = 16;  // 32 bytes .. 1 MiB a slot
  static constexpr std::uint32_t kDirect = kClasses;            // larger: its own allocation
  static constexpr std::size_t kQuarantineBytes = std::size_t(2) << 20;

  VM_HEAP_FN static std::size_t round8(int n) {
    return (static_cast<std::size_t>(n > 0 ? n : 1) + 7) & ~7u;
  }
  VM_HEAP_FN static std::uint32_t klassFor(std::size_t bytes) {
    std::uint32_t k = 0;
    while (k < kClasses && (std::size_t(1) << (k + kMinShift)) < bytes + sizeof(Header)) ++k;
    return k;
  }
  VM_HEAP_FN static std::size_t slotBytes(std::uint32_t k) {
    return std::size_t(1) << (k + kMinShift);
  }

  VM_HEAP_FN static Header* header(void* p) { return static_cast<Header*>(p) - 1; }

  VM_HEAP_FN static void* malloc(int n) {
    const std::size_t bytes = round8(n);
    const std::uint32_t k = klassFor(bytes);
    Header* h = nullptr;
    std::vector<Header*>* list = k == kDirect ? nullptr : &lists().free[k];
    if (list && !list->empty()) {
      h = list->back();  // poisoned since it was freed
      list->pop_back();
    } else {
      // A new block: all of it poisoned, then its bytes opened below.
      const std::size_t all = k == kDirect ? sizeof(Header) + bytes : slotBytes(k);
      h = static_cast<Header*>(std::malloc(all));
      if (!h) return nullptr;
      ASAN_POISON_MEMORY_REGION(h, all);
    }
    h->size = static_cast<std::uint32_t>(bytes);
    h->klass = k;
    ASAN_UNPOISON_MEMORY_REGION(h + 1, bytes);
    ++live_;
    return h + 1;
  }

  VM_HEAP_FN static void free(void* p) {
    if (!p) return;
    Header* h = header(p);
    --live_;
    if (h->klass == kDirect) {
      ASAN_UNPOISON_MEMORY_REGION(h, sizeof(Header) + h->size);
      std::free(h);
      return;
    }
    ASAN_POISON_MEMORY_REGION(p, h->size);
    // Into the quarantine, a ring of the latest frees; the oldest leave it for their free lists.
    // (Kept outside the blocks: the leak checker ignores pointers in poisoned memory, and the
    // blocks are cold by the time they leave.)
    Lists& l = lists();
    l.quarantine.push_back({h, h->klass});
    quarantined_ += slotBytes(h->klass);
    while (quarantined_ > kQuarantineBytes) {
      const Quarantined old = l.quarantine[l.oldest];
      if (++l.oldest == l.quarantine.size() || l.oldest > 4096) {
        l.quarantine.erase(l.quarantine.begin(),
                           l.quarantine.begin() + static_cast<std::ptrdiff_t>(l.oldest));
        l.oldest = 0;
      }
      quarantined_ -= slotBytes(old.klass);
      l.free[old.klass].push_back(old.header);
    }
  }

  VM_HEAP_FN static void* realloc(void* p, int n) {
    if (!p) return malloc(n);
    Header* h = header(p);
    const std::size_t bytes = round8(n);
    if (h->klass != kDirect && bytes + sizeof(Header) <= slotBytes(h->klass)) {
      ASAN_POISON_MEMORY_REGION(p, h->size);
      ASAN_UNPOISON_MEMORY_REGION(p, bytes);
      h->size = static_cast<std::uint32_t>(bytes);
      return p;
    }
    void* q = malloc(n);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min<std::size_t>(h->size, bytes));
    free(p);
    return q;
  }

  VM_HEAP_FN static int size(void* p) { return p ? static_cast<int>(header(p)->size) : 0; }
  VM_HEAP_FN static int roundup(int n) { return static_cast<int>(round8(n)); }
  static int init(void*) { return SQLITE_OK; }
  static void shutdown(void*) {}

  struct Quarantined {
    Header* header;
    std::uint32_t klass;
  };
  // Never destroyed: the leak checker runs after static destructors, and must still find the
  // blocks kept for reuse.
  struct Lists {
    std::array<std::vector<Header*>, kClasses> free;
    std::vector<Quarantined> quarantine;  // from `oldest` on
    std::size_t oldest = 0;
  };
  VM_HEAP_FN static Lists& lists() {
    static Lists* const l = new Lists;
    return *l;
  }
  static inline std::size_t quarantined_ = 0;
  static inline std::size_t live_ = 0;
};
#undef VM_HEAP_FN

// Saves on the calling thread (as the browser build does): opening and reading the file is the
// same code either way, and a save worker started and stopped for every input would cost more
// than the opening itself.
constexpr auto kSaveThread = engine::PreferenceStore::SaveThread::Main;

fs::path workDir() {
  const fs::path base =
      fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("velmora-store-fuzz-" + std::to_string(::getpid()));
}

bool holds(const fs::path& p, std::string_view bytes) {
  std::error_code ec;
  if (fs::file_size(p, ec) != bytes.size() || ec) return false;
  std::ifstream in(p, std::ios::binary);
  std::string text(bytes.size(), '\0');
  in.read(text.data(), std::streamsize(text.size()));
  return bool(in) && text == bytes;
}

// True when some file of the folder other than the store itself holds exactly these bytes.
bool keptAside(const fs::path& dir, std::string_view bytes) {
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) {
    if (e.path().filename() == engine::PreferenceStore::kFileName) continue;
    if (holds(e.path(), bytes)) return true;
  }
  return false;
}

// Empties the folder (cheaper than removing and creating it again).
void clear(const fs::path& dir) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) {
    fs::create_directories(dir);
    return;
  }
  for (const fs::directory_entry& e : fs::directory_iterator(dir, ec)) fs::remove_all(e.path(), ec);
}

const fs::path& dir() {
  static const fs::path d = workDir();
  return d;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEchoLevel(engine::LogLevel::Off);
  SqliteHeap::install();
  sqlite3_vfs* excl = sqlite3_vfs_find("unix-excl");
  if (!excl || sqlite3_vfs_register(excl, 1) != SQLITE_OK) std::abort();
  // The set-up must leave the store's real path working: a fresh store is on disk with its
  // write-ahead log and keeps what it flushed. (Else every run below would test less.)
  clear(dir());
  {
    auto store = engine::PreferenceStore::open(dir(), kSaveThread);
    store->setInt("score", 1);
    if (!store->flush() || !store->onDisk()) std::abort();
  }
  if (!fs::exists(dir() / engine::PreferenceStore::kFileName)) std::abort();
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(dir(), ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path& dir = ::dir();
  clear(dir);
  const std::size_t sqliteBlocks = SqliteHeap::live();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  std::ofstream(dir / engine::PreferenceStore::kFileName, std::ios::binary)
      .write(bytes.data(), std::streamsize(bytes.size()));

  bool flushed = false;
  {
    auto store = engine::PreferenceStore::open(dir, kSaveThread);
    if (!store) std::abort();
    // A file the store did not take must still be there, as it was.
    const bool movedAside = keptAside(dir, bytes);
    if (!store->onDisk() && !movedAside && !holds(dir / engine::PreferenceStore::kFileName, bytes))
      std::abort();
    (void)store->getInt("score");
    (void)store->getFloat("FireX");
    (void)store->getStringCopy("Customized1");
    // A file that was taken must take writes and keep them. (A file moved aside leaves a fresh
    // store, the same for every input: not worth the time of a write and a reopen each run.)
    if (!movedAside) {
      store->setInt("score", 4321);
      store->setFloat("FireX", 12.5f);
      store->setString("Customized1", "true");
      flushed = store->flush() && store->onDisk();
    }
  }
  if (flushed) {
    auto again = engine::PreferenceStore::open(dir, kSaveThread);
    if (!again || again->getInt("score") != 4321 || again->getFloat("FireX") != 12.5f ||
        again->getStringCopy("Customized1") != "true")
      std::abort();
  }
  // Every statement finalized and every connection closed with the stores.
  if (SqliteHeap::live() != sqliteBlocks) std::abort();
  return 0;
}
