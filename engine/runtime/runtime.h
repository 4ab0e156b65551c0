// Assembles a running engine: the core plus every engine system (store, input, UI events,
// physics, audio, platform), in the order their phases need. The app and the higher-layer test
// fixtures create one Runtime; nothing else builds systems by hand.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"

namespace engine {

struct RuntimeOptions {
  EngineConfig engine;
  // Where saves and the log live; empty: resolved by dataDirectory() below.
  std::filesystem::path dataDir;
  // Keep the store in memory only (tests that need no disk).
  bool memoryStore = false;
  // Write the log file into the data folder.
  bool logToFile = false;
};

// --data-dir, else $VELMORA_DATA_DIR, else $XDG_DATA_HOME/velmora, else ~/.local/share/velmora.
std::filesystem::path dataDirectory(const std::filesystem::path& fromCommandLine);

class PreferenceStore;

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  Engine& engine() { return *engine_; }
  const RuntimeOptions& options() const { return options_; }
  const std::filesystem::path& dataDir() const { return options_.dataDir; }
  PreferenceStore& store() { return *store_; }

 private:
  RuntimeOptions options_;
  std::unique_ptr<Engine> engine_;
  PreferenceStore* store_ = nullptr;
};

}  // namespace engine
