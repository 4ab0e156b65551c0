// A pointer event of the current frame, in the order it arrived: the mouse's left button and its
// movement (pointer id -1) and each finger (its finger id). The UI event system reads these, so a
// press and release within one frame is still a tap.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

namespace engine {

inline constexpr int kMousePointerId = -1;

enum class PointerAction : std::uint8_t { Down, Move, Up };

struct PointerEvent {
  int pointerId = kMousePointerId;
  PointerAction action = PointerAction::Move;
  glm::vec2 position{0.0f};
};

}  // namespace engine
