// Where characters can walk: a grid of square cells on the floor plane, each walkable or not,
// that enemies plan their way through (A* over the eight neighbours, never cutting a corner past
// a blocked cell) and whose straight lines they take when nothing is in the way. A scene fills it
// from its level's map; cells are addressed (x, z) from `origin`, the grid's corner with the
// smallest x and z.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace shooter {

class NavGrid : public engine::Component {
  VM_COMPONENT(NavGrid)

 public:
  struct Cell {
    int x = 0;
    int z = 0;
    bool operator==(const Cell&) const = default;
  };

  // Resets the grid to width x depth cells of `cellSize`, none walkable.
  void resize(int width, int depth, float cellSize, glm::vec3 origin);
  void setWalkable(Cell c, bool walkable);

  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cellSize_; }
  glm::vec3 origin() const { return origin_; }

  bool inside(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < width_ && c.z < depth_; }
  bool walkable(Cell c) const;
  Cell cellAt(glm::vec3 world) const;
  // The centre of the cell on the floor (y of the origin).
  glm::vec3 centre(Cell c) const;
  // The walkable cell nearest to `c` (itself when walkable), searching outwards; `c` if none.
  Cell nearestWalkable(Cell c) const;

  // True when the straight segment from a to b stays on walkable cells, wide enough for a body of
  // `clearance` world units on either side (0: the line itself).
  bool clearLine(glm::vec3 a, glm::vec3 b, float clearance = 0.0f) const;
  // The way from `from` to `to` as world points (cell centres, with `to` itself last), shortened
  // to the corners that need turning. False, with `out` empty, when no way exists. `out` is
  // cleared first and its capacity reused; the search's own buffers are kept between calls.
  bool findPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& out) const;

 private:
  int index(Cell c) const { return c.z * width_ + c.x; }
  bool clearSegment(glm::vec2 a, glm::vec2 b) const;

  int width_ = 0;
  int depth_ = 0;
  float cellSize_ = 1.0f;
  glm::vec3 origin_{0.0f};
  std::vector<std::uint8_t> walkable_;

  // Search buffers, kept so a search allocates only the first time.
  mutable std::vector<float> cost_;
  mutable std::vector<int> cameFrom_;
  mutable std::vector<std::uint32_t> stamp_;
  mutable std::uint32_t searchStamp_ = 0;
  mutable std::vector<std::pair<float, int>> open_;
  mutable std::vector<int> cells_;
};

}  // namespace shooter
