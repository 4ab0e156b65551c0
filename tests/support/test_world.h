// Headless test fixture: an Engine with a fixed frame delta, a log capture, and helpers to advance
// frames or game seconds. Higher layers extend it (a store in a temporary folder, the platform
// layers, the real scene builders).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace testing_support {

class TestWorld {
 public:
  explicit TestWorld(engine::EngineConfig config = {});
  ~TestWorld();

  engine::Engine& engine() { return *engine_; }
  engine::LogCapture& log() { return log_; }

  void frames(int n) { engine_->runFrames(n); }
  void frame() { engine_->frame(); }
  // Frames of the fixed delta until `seconds` of unscaled time have passed.
  void seconds(double s) { engine_->runFor(s); }
  // Registers a one-off scene built by `builder` and loads it now.
  void loadScene(const std::string& name, engine::SceneBuilder builder);

 private:
  engine::LogCapture log_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
