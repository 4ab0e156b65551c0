// libFuzzer target for opening a store file: any bytes as prefs.sqlite3 must open (or be moved
// aside, kept byte for byte) without a crash, read every kind of value, and then keep what a
// successful flush wrote across a reopen. Runs in a folder of its own under /dev/shm when there
// is one. `make fuzz` builds and runs it with the seed corpus in fuzz/corpus/store_open.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace fs = std::filesystem;

namespace {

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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::setEchoLevel(engine::LogLevel::Off);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fs::path dir = workDir();
  clear(dir);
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
  return 0;
}
