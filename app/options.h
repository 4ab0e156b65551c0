// The velmora command line.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/log.h"

namespace app {

struct Options {
  bool headless = false;
  std::optional<long> frames;     // stop after this many frames
  std::optional<double> seconds;  // stop after this much unscaled time
  std::filesystem::path dataDir;
  bool freshData = false;  // empty the data folder's store before starting (scenario tests)
  std::uint64_t seed = 1;
  // What reaches the terminal; the log file keeps every line whatever this is. In the browser the
  // console is the only record, so it shows everything.
#if defined(__EMSCRIPTEN__)
  engine::LogLevel logLevel = engine::LogLevel::Info;
#else
  engine::LogLevel logLevel = engine::LogLevel::Warning;
#endif
  float frameDelta = 1.0f / 60.0f;
  bool checkContent = false;
  std::filesystem::path contentDir;
  std::string startScene;
  std::filesystem::path script;
  bool demo = false;
  long monkey = 0;              // steps of monkey mode; 0: off
  std::optional<int> autoplay;  // the play-test bot plays this level
  // The simulated ad networks.
  double adFill = 0.9;     // chance that an ad load fills
  double adLatency = 1.0;  // seconds from a load to its answer
  double adLength = 5.0;   // seconds a full-screen ad runs before it has been watched
  int windowWidth = 1280;  // --window WxH
  int windowHeight = 720;
  bool fullscreen = false;
  std::string difficulty;  // --difficulty easy|normal|hard for this run; empty: the stored one
};

// Parses argv. Returns an exit status when the program should stop at once (--help: 0, bad
// usage: 2), after printing what it has to say.
std::optional<int> parseOptions(int argc, char** argv, Options& out);

}  // namespace app
