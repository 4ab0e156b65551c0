// Scenario fixture for the whole game: a real Runtime (store in a temporary folder, then the
// game's own system list from app/systems.h, built with `systems`) with every scene of the game
// registered with `scenes`, started at the first scene of the build the way the application
// starts. Taps go through the input and UI
// event systems, so a hidden, covered or locked button cannot be pressed; waits count frames of
// the fixed delta, so game time is exact.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/systems.h"
#include "content/scenes.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/runtime/runtime.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class GameWorld {
 public:
  // The Runtime and the scenes; nothing is loaded yet, so a test can prepare the store first.
  explicit GameWorld(engine::EngineConfig config = {}, app::SystemSettings systems = {},
                     content::ContentSettings scenes = {});
  ~GameWorld();
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  engine::Engine& engine() { return runtime_->engine(); }
  engine::Runtime& runtime() { return *runtime_; }
  engine::LogCapture& log() { return log_; }
  const std::filesystem::path& dataDir() const { return dir_.path(); }

  // Loads the first scene of the build, as the application does, and runs one frame (its start).
  void start();
  // Loads the named scene now, between frames, and runs one frame (a screen tested on its own).
  void startAt(std::string_view scene);

  void frame() { engine().frame(); }
  void frames(int n) { engine().runFrames(n); }
  // Frames of the fixed delta until `s` seconds have passed.
  void seconds(double s) { engine().runFor(s); }

  // Presses and releases the mouse on the centre of the named object's rectangle, within one
  // frame, through the input system. Fails the test (and returns false, pressing nothing) when
  // the object is not shown or something else would take the tap there.
  bool tap(std::string_view nameOrPath);
  // Presses the mouse on the named object's middle line at `from` of its width (0 its left edge,
  // 1 its right; beyond them is off it), drags to `to` over two frames and releases there: a
  // slider's drag. Fails the test (pressing nothing) as tap() does.
  bool slide(std::string_view nameOrPath, float from, float to);

  // The active scene's name.
  const std::string& scene() const;
  // Runs frames until `scene` is active, at most `limit` seconds; returns the game seconds that
  // passed (scaled time), or a negative value when the scene did not come.
  double secondsUntilScene(std::string_view scene, double limit = 30.0);

  // An active object by name or path; fails the test (and throws) when there is none.
  engine::GameObject& object(std::string_view nameOrPath);
  template <class T>
  T& component(std::string_view nameOrPath);
  // Whether the object exists and is active in the hierarchy.
  static bool shown(std::string_view nameOrPath);

 private:
  support::TempDir dir_{"game"};
  engine::LogCapture log_;
  std::unique_ptr<engine::Runtime> runtime_;
};

template <class T>
T& GameWorld::component(std::string_view nameOrPath) {
  T* c = object(nameOrPath).getComponent<T>();
  if (!c)
    throw std::runtime_error(std::string(nameOrPath) + " has no " + std::string(T::kTypeName));
  return *c;
}

}  // namespace testing_support
