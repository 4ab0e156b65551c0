// Scenario fixture for the play scene: a real Runtime (store in a temporary folder, input, UI
// events, physics, audio), the game's scenes registered, and the real "GamePlay" builder, either
// over the shipped levels or over level files a test writes out in full. Taps go through the
// input and UI event systems, so a covered or hidden button cannot be pressed.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "content/level_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class GamePlayWorld {
 public:
  GamePlayWorld();
  ~GamePlayWorld();

  engine::Engine& engine() { return runtime_->engine(); }
  engine::LogCapture& log() { return log_; }

  // Builds "GamePlay" from these level texts from now on (level i + 1 is texts[i]); a text that
  // does not parse fails the test. Returns the number of levels.
  int useLevels(const std::vector<std::string>& texts);
  // Stores `level` as the played level, loads "GamePlay" now and runs its first frame (the
  // scene's start, in which the level is shown and the objectives set up).
  void play(int level);
  // Loads "GamePlay" without touching the stored level.
  void loadGamePlay();

  void frame() { engine().frame(); }
  void frames(int n) { engine().runFrames(n); }
  // Frames of the fixed delta until `s` seconds of unscaled time have passed.
  void seconds(double s) { engine().runFor(s); }

  // Presses and releases the mouse on the centre of the named button, one frame each, through
  // the input system; fails the test when the button cannot be reached there.
  void tap(std::string_view nameOrPath);

  // An active object by name, or by a path whose first name may stand anywhere in the scene
  // ("pnPause/btnResume"); null when there is none.
  static engine::GameObject* find(std::string_view nameOrPath);
  // The same, failing the test when there is none.
  engine::GameObject& object(std::string_view nameOrPath);
  bool shown(std::string_view nameOrPath) { return find(nameOrPath) != nullptr; }

  // Moves the player (teleport: the next physics step sees it there).
  void putPlayerAt(glm::vec3 position);

  // Creates the game's ad manager with its three adapters over the simulated networks, as the
  // first scene does; it survives the scene loads that follow. The networks never fill here.
  void installAds();
  // The video requests the ad manager has served so far: one line of its video rotation each.
  int videoRequests() const;

 private:
  support::TempDir dir_{"gameplay"};
  engine::LogCapture log_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::vector<content::LevelFile> levels_;
  bool customLevels_ = false;
};

// A level file's text from its header lines and map rows.
std::string levelText(std::string_view header, const std::vector<std::string>& map);

}  // namespace testing_support
