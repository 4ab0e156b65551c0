// Assembles a running engine: the data folder, the log file, the core and the preference store,
// then the systems the caller lists (RuntimeOptions::systems). The engine names no system of its
// own beyond the store: the list, its order and each system's settings belong to the composition
// root above it (the app's, which its test fixtures share).
#pragma once

#include <filesystem>
#include <functional>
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
  // Installs every system after the store, in the order the frame phases should call them.
  std::function<void(Engine&)> systems;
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
