#include "engine/runtime/runtime.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace engine {

std::filesystem::path dataDirectory(const std::filesystem::path& fromCommandLine) {
  if (!fromCommandLine.empty()) return fromCommandLine;
  if (const char* d = std::getenv("VELMORA_DATA_DIR"); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::filesystem::path(x) / "velmora";
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / "velmora";
  return std::filesystem::current_path() / "velmora-data";
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  if (!options_.memoryStore) options_.dataDir = dataDirectory(options_.dataDir);
  if (options_.logToFile && !options_.dataDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    Log::setFile(options_.dataDir / "velmora.log");
  }
  engine_ = std::make_unique<Engine>(options_.engine);
  // The store first, so every system installed after it may read it; then the caller's list.
  store_ = &engine_->addSystem(options_.memoryStore ? PreferenceStore::inMemory()
                                                    : PreferenceStore::open(options_.dataDir));
  if (options_.systems) options_.systems(*engine_);
}

Runtime::~Runtime() {
  engine_.reset();
  if (options_.logToFile) Log::setFile({});
}

}  // namespace engine
