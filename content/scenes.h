// Registers every scene builder of the game with the engine and fixes the build list (the
// splash scene first). The app and the scenario tests call this once per engine, with the
// settings the scenes are built with (no scene reads a setting from a global).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "content/level_catalog.h"

namespace engine {
class Engine;
}

namespace content {

struct ContentSettings {
  // The level files the level selection and the play scene show (the command line's
  // --content-dir, else the default).
  std::filesystem::path levelsDir = defaultLevelsDir();
};

void registerScenes(engine::Engine& engine, const ContentSettings& settings = {});

// The names of the game's scenes in build order (the first is where the game starts).
std::vector<std::string> sceneNames();

}  // namespace content
