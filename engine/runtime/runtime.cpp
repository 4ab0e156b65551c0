/*
 * Resolves the data folder, opens the log, then builds the engine with the preference store as its
 * first system and the caller's systems after it. Destruction runs the other way: the engine goes
 * before the log file is closed.
 */
#include "engine/runtime/runtime.h"

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/store/preference_store.h"

namespace engine {

std::filesystem::path dataDirectory(const std::filesystem::path& fromCommandLine,
                                    std::string_view productName,
                                    const std::string& dataDirVariable) {
  if (!fromCommandLine.empty()) return fromCommandLine;
  // A variable that is set but empty counts as unset here and below.
  if (!dataDirVariable.empty())
    if (const char* d = std::getenv(dataDirVariable.c_str()); d && *d) return d;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
    return std::filesystem::path(x) / productName;
  if (const char* h = std::getenv("HOME"); h && *h)
    return std::filesystem::path(h) / ".local" / "share" / productName;
  return std::filesystem::current_path() / (std::string(productName) + "-data");
}

Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
  // A memory store leaves the folder as given; if that is empty, no log file is opened either.
  if (!options_.memoryStore)
    options_.dataDir =
        dataDirectory(options_.dataDir, options_.productName, options_.dataDirVariable);
  if (options_.logToFile && !options_.dataDir.empty()) {
    // The error_code overload keeps a failed folder creation from throwing out of the constructor.
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    Log::setFile(options_.dataDir / options_.logFileName);
  }
  engine_ = std::make_unique<Engine>(options_.engine);
  // The store first, so every system installed after it may read it; then the caller's list.
  store_ = &engine_->addSystem(options_.memoryStore ? PreferenceStore::inMemory()
                                                    : PreferenceStore::open(options_.dataDir));
  if (options_.systems) options_.systems(*engine_);
}

Runtime::~Runtime() {
  // Destroyed explicitly so that systems shutting down can still write to the log file.
  engine_.reset();
  if (options_.logToFile) Log::setFile({});
}

}  // namespace engine
