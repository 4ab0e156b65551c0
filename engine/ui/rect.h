// An axis-aligned rectangle in screen pixels (origin bottom-left, y up).
#pragma once

#include <glm/glm.hpp>

namespace engine {

struct Rect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  // Half-open, so a point on the edge two neighbours share belongs to exactly one of them.
  bool contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x < min.x + size.x && p.y < min.y + size.y;
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
