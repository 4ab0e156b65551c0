// The walls a radar draws around its centre: the outline of a level's solid cells (the edges
// where a solid cell meets open floor) as straight segments on the ground plane, worked out once
// when the level is made. The walls of an active object are listed while switched on; the radar
// draws the first listed (the shown level's).
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace minimap {

enum class Cell : std::uint8_t { Outside, Open, Solid };

class MinimapWalls : public engine::Component {
  VM_COMPONENT(MinimapWalls)

 public:
  // A stretch of wall between two points on the ground (world x, z).
  struct Segment {
    glm::vec2 a{0.0f};
    glm::vec2 b{0.0f};
  };

  // Replaces the segments with the outline of `cells`: cell (x, y) is cells[y * width + x], a
  // square of `cellSize` whose low corner lies at origin + (x, y) * cellSize (world x, z; y runs
  // along +z). Edges between a solid and an open cell become segments, runs along one line merged
  // into one; solid cells facing the outside or the grid's edge draw nothing there. A grid whose
  // cells do not number width * height leaves no segments.
  void build(const std::vector<Cell>& cells, int width, int height, float cellSize,
             glm::vec2 origin);
  const std::vector<Segment>& segments() const { return segments_; }

  // The first listed walls, or null.
  static const MinimapWalls* shown();

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<Segment> segments_;
};

}  // namespace minimap
