/*
 * Plays the game from a test: it builds a Runtime over a temporary folder, registers the scenes,
 * then turns taps, drags and waits into queued input and whole frames. Nothing is loaded until
 * start() or startAt() runs, and both end with one frame. Taps and slides look the object up, ask
 * the event system what lies under the press point, and queue mouse events only if that is the
 * object itself.
 */
#include "tests/support/game_world.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "content/scenes.h"
#include "engine/core/time.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"

namespace testing_support {

GameWorld::GameWorld(engine::EngineConfig config, app::SystemSettings systems,
                     content::ContentSettings scenes) {
  // Set before the Runtime is built, so the level already holds for what is logged during its
  // construction.
  engine::Log::setEchoLevel(engine::LogLevel::Warning);
  engine::RuntimeOptions options = app::gameRuntimeOptions(systems);
  options.engine = config;
  options.dataDir = dir_.path();
  runtime_ = std::make_unique<engine::Runtime>(options);
  content::registerScenes(engine(), scenes);
}

// Members go in reverse order of declaration, so the Runtime is destroyed while the log capture
// and its data folder still exist.
GameWorld::~GameWorld() = default;

void GameWorld::start() {
  const auto& build = engine().buildList();
  ASSERT_FALSE(build.empty()) << "the build list is empty";
  startAt(build.front());
}

void GameWorld::startAt(std::string_view scene) {
  // A failed load leaves this function before the frame, but the calling test carries on.
  ASSERT_TRUE(engine().loadNow(scene)) << scene;
  frame();
}

bool GameWorld::tap(std::string_view nameOrPath) {
  engine::GameObject* target = engine::GameObject::find(nameOrPath);
  if (!target) {
    ADD_FAILURE() << "tap: " << nameOrPath << " is not shown";
    return false;
  }
  const auto* rect = target->getComponent<engine::RectTransform>();
  if (!rect) {
    ADD_FAILURE() << "tap: " << nameOrPath << " has no rectangle";
    return false;
  }
  engine::EventSystem* events = engine::EventSystem::active();
  engine::InputSystem* input = engine::InputSystem::active();
  if (!events || !input) {
    ADD_FAILURE() << "tap: no input or UI event system";
    return false;
  }
  const glm::vec2 at = rect->screenRect().center();
  // The hit must be the target itself; a child that takes the press counts as covering it.
  if (engine::GameObject* reached = events->elementAt(at); reached != target) {
    ADD_FAILURE() << "tap: " << nameOrPath << " is covered at its centre by "
                  << (reached ? reached->path() : std::string("nothing that reacts"));
    return false;
  }
  input->queueMouseButton(0, true, at.x, at.y);
  input->queueMouseButton(0, false, at.x, at.y);
  frame();
  return true;
}

bool GameWorld::slide(std::string_view nameOrPath, float from, float to) {
  engine::GameObject* target = engine::GameObject::find(nameOrPath);
  const auto* rect = target ? target->getComponent<engine::RectTransform>() : nullptr;
  engine::InputSystem* input = engine::InputSystem::active();
  if (!rect || !input) {
    ADD_FAILURE() << "slide: " << nameOrPath << " is not shown";
    return false;
  }
  const engine::Rect r = rect->screenRect();
  const float y = r.center().y;
  // With a left edge at 100 and a width of 200, 0.25 gives 150 and 1.2 gives 340, past the right
  // edge.
  const auto x = [&](float along) { return r.min.x + along * r.size.x; };
  if (engine::EventSystem* events = engine::EventSystem::active();
      !events || events->elementAt({x(from), y}) != target) {
    ADD_FAILURE() << "slide: " << nameOrPath << " is covered where the press starts";
    return false;
  }
  input->queueMouseButton(0, true, x(from), y);
  // Press, midpoint, end and release each get their own frame, so a slide advances the game by
  // four frames.
  frame();
  input->queueMouseMove(x((from + to) / 2.0f), y);
  frame();
  input->queueMouseMove(x(to), y);
  frame();
  input->queueMouseButton(0, false, x(to), y);
  frame();
  return true;
}

const std::string& GameWorld::scene() const {
  return runtime_->engine().activeSceneName();
}

double GameWorld::secondsUntilScene(std::string_view name, double limit) {
  const double from = engine::Time::timeAsDouble();
  // The cast rounds down and the extra frame makes up for it: a limit of 1 with a delta of 0.3
  // gives 4 frames.
  const int maxFrames = static_cast<int>(limit / engine().config().frameDelta) + 1;
  for (int i = 0; i < maxFrames && scene() != name; ++i) frame();
  if (scene() != name) return -1.0;
  return engine::Time::timeAsDouble() - from;
}

engine::GameObject& GameWorld::object(std::string_view nameOrPath) {
  engine::GameObject* o = engine::GameObject::find(nameOrPath);
  if (!o) {
    ADD_FAILURE() << nameOrPath << " is not shown";
    // A reference cannot be null, so the lookup has to throw after recording the failure.
    throw std::runtime_error("no active object " + std::string(nameOrPath));
  }
  return *o;
}

bool GameWorld::shown(std::string_view nameOrPath) {
  return engine::GameObject::find(nameOrPath) != nullptr;
}

}  // namespace testing_support
