/*
 * Owns the engine that the fixtures run on, and loads a scene by registering its builder and
 * loading that name at once.
 */
#include "tests/support/test_world.h"

namespace testing_support {

TestWorld::TestWorld(engine::EngineConfig config) {
  engine::Log::setEchoLevel(engine::LogLevel::Warning);
  engine_ = std::make_unique<engine::Engine>(config);
}

// Members are destroyed in reverse order, so the engine goes while the log capture still exists.
TestWorld::~TestWorld() = default;

void TestWorld::loadScene(const std::string& name, engine::SceneBuilder builder) {
  engine_->registerScene(name, std::move(builder));
  engine_->loadNow(name);
}

}  // namespace testing_support
