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
#include <string_view>

#include "engine/core/engine.h"

namespace engine {

struct RuntimeOptions {
  EngineConfig engine;
  // Where saves and the log live; empty: resolved by dataDirectory() below.
  std::filesystem::path dataDir;
  // The product's own names, handed down by the app: the data folder's name, the environment
  // variable that may name the data folder (empty: none), and the log file's name.
  std::string productName = "app";
  std::string dataDirVariable;
  std::string logFileName = "app.log";
  // Keep the store in memory only (tests that need no disk).
  bool memoryStore = false;
  // Write the log file into the data folder.
  bool logToFile = false;
  // Installs every system after the store, in the order the frame phases should call them.
  std::function<void(Engine&)> systems;
};

// `fromCommandLine`, else $<dataDirVariable>, else $XDG_DATA_HOME/<productName>, else
// ~/.local/share/<productName>, else <productName>-data in the working folder.
std::filesystem::path dataDirectory(const std::filesystem::path& fromCommandLine,
                                    std::string_view productName,
                                    const std::string& dataDirVariable);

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
