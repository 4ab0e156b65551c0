// Built-in icons, drawn from distance functions with a one-pixel soft edge.
#include "engine/render/built_in_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

namespace {

constexpr int kSize = 64;

float roundedBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p - centre) - half + r;
  return glm::length(glm::max(q, 0.0f)) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A locked tile: an opaque face (the image's colour tints it) with a small padlock cut out of its
// upper part, leaving the middle free for a caption.
Sprite lock(std::string name) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize) * kSize * 4, 0);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const glm::vec2 p{x + 0.5f, y + 0.5f};
      const float body = roundedBox(p, {32, 46}, {7.5f, 5.5f}, 1.5f);
      const float ring = std::abs(glm::length(p - glm::vec2(32, 52)) - 4.5f) - 1.6f;
      const float shackle = p.y > 50.0f ? ring : std::max(ring, std::abs(p.x - 32.0f) - 8.0f);
      const float padlock = std::min(body, shackle);
      const float inside = std::clamp(0.5f - padlock, 0.0f, 1.0f);
      std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * kSize + x) * 4];
      px[0] = px[1] = px[2] = 255;
      px[3] = static_cast<std::uint8_t>((1.0f - 0.8f * inside) * 255.0f);
    }
  return Sprite::generated(std::move(name), kSize, kSize, std::move(rgba));
}

}  // namespace

Sprite builtInIcon(std::string_view name) {
  if (name.rfind("lock", 0) == 0) return lock(std::string(name));
  return {};
}

}  // namespace engine
