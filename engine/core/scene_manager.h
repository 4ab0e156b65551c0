// Scenes by name. A scene is built by a C++ builder registered under its name: one function, or
// a list of steps; the build list fixes which scene comes first. Loads never happen mid-frame:
// `load` is carried out at the end of the frame (phase 7). `loadAsync` builds the next scene out
// of sight, one step a frame, reports its progress from 0 to 0.9 while building (never faster
// than the engine's asyncLoadSeconds) and holds at 0.9 until allowSceneActivation is set; the
// switch then happens at the end of that frame and the progress reads 1.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

using SceneBuilder = std::function<void()>;
// A scene built in steps: a background load runs one a frame, any other load all of them at once.
using SceneSteps = std::vector<SceneBuilder>;
// Makes a fresh list of steps for each load, so the steps of one build can share state of their
// own (what the first step made, for the next).
using SceneStepsMaker = std::function<SceneSteps()>;

class AsyncOperation final : public Object {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneLoader;
  std::string scene_;
  float progress_ = 0.0f;
  double elapsed_ = 0.0;  // unscaled seconds spent loading
  bool built_ = false;
  bool done_ = false;
};

class SceneManager {
 public:
  static void registerScene(std::string name, SceneBuilder builder);
  static void registerScene(std::string name, SceneSteps steps);
  static bool hasScene(std::string_view name);
  // The order of the build; the first one is where the game starts.
  static void setBuildList(std::vector<std::string> names);
  static const std::vector<std::string>& buildList();

  // Requests a load at the end of this frame. False, with an error line, for an unknown name.
  // A later request in the same frame replaces an earlier one.
  static bool load(std::string_view name);
  static Ref<AsyncOperation> loadAsync(std::string_view name);
  // Replaces the scene now. Only outside a frame (start-up, tests): inside one it is an error.
  static bool loadNow(std::string_view name);

  static const std::string& activeSceneName();
  // How many scene loads have completed since start (tests, the automation driver).
  static std::uint64_t loadCount();
};

}  // namespace engine
