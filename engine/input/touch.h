// One finger on the screen as Input reports it in the current frame.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase : std::uint8_t {
  Began,       // the finger came down this frame
  Moved,       // it moved this frame
  Stationary,  // it is down and did not move this frame
  Ended,       // it was lifted this frame; it is gone next frame
};

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};  // screen pixels, origin bottom-left
  glm::vec2 delta{0.0f};     // movement during this frame
  TouchPhase phase = TouchPhase::Began;
};

}  // namespace engine
