// Headless fixture for UI and input tests: a TestWorld with the input and UI event systems
// installed, and helpers that feed real input events and advance one frame each, so a test reads
// as the sequence of things a player does.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/event_system.h"
#include "tests/support/test_world.h"

namespace testing_support {

class UiWorld : public TestWorld {
 public:
  explicit UiWorld(engine::EngineConfig config = {});

  engine::InputSystem& input() { return *input_; }
  engine::EventSystem& events() { return *events_; }

  // Each of these queues one event and runs one frame.
  void mouseDown(glm::vec2 at);
  void mouseUp(glm::vec2 at);
  void mouseMove(glm::vec2 to);
  void touchDown(int finger, glm::vec2 at);
  void touchMove(int finger, glm::vec2 to);
  void touchUp(int finger, glm::vec2 at);
  // Mouse down in one frame and up in the next, at the same point.
  void click(glm::vec2 at);
  // Same, on the centre of the object's rectangle.
  void click(const engine::GameObject& object);

  // The centre of the object's rectangle in screen pixels.
  static glm::vec2 centre(const engine::GameObject& object);

 private:
  engine::InputSystem* input_;
  engine::EventSystem* events_;
};

}  // namespace testing_support
