// What a UI handler is told about the pointer that caused an event.
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct PointerEventData {
  int pointerId = -1;             // -1 the mouse, otherwise the finger id
  glm::vec2 position{0.0f};       // the pointer's own position, screen pixels
  glm::vec2 delta{0.0f};          // movement since this pointer's previous event
  glm::vec2 pressPosition{0.0f};  // where it went down
  bool dragging = false;          // a drag has begun for this press
};

}  // namespace engine
