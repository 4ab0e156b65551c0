// Where characters can walk: a grid of square cells, each with up to two walkable surfaces (a
// floor, a stair step, a ramp; a gallery's deck over the floor under it), that enemies plan their
// way through (A* over the eight neighbours, never cutting a corner past a blocked cell, and
// only between surfaces that join within a stair step, so nobody walks off a ledge) and whose
// straight lines they take when nothing is in the way. A scene fills it from its level's map;
// cells are addressed (x, z) from `origin`, the grid's corner with the smallest x and z.
#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "kits/shooter/walk_surface.h"

namespace shooter {

class NavGrid : public engine::Component {
  VM_COMPONENT(NavGrid)

 public:
  struct Cell {
    int x = 0;
    int z = 0;
    bool operator==(const Cell&) const = default;
  };

  static constexpr int kLayers = 2;

  // Resets the grid to width x depth cells of `cellSize`, none walkable.
  void resize(int width, int depth, float cellSize, glm::vec3 origin);
  // Walkable: one flat surface at the origin's height; not walkable: no surface.
  void setWalkable(Cell c, bool walkable);
  // Adds a walkable surface to the cell (world heights), above those it has; at most kLayers.
  void addSurface(Cell c, const WalkSurface& surface);
  int layers(Cell c) const;
  // Height of the walkable surface under `world` nearest to its y: where a character standing
  // there has its feet. `world.y` when no cell there is walkable.
  float groundAt(glm::vec3 world) const;

  int width() const { return width_; }
  int depth() const { return depth_; }
  float cellSize() const { return cellSize_; }
  glm::vec3 origin() const { return origin_; }

  bool inside(Cell c) const { return c.x >= 0 && c.z >= 0 && c.x < width_ && c.z < depth_; }
  bool walkable(Cell c) const;
  Cell cellAt(glm::vec3 world) const;
  // The centre of the cell on its top surface (y of the origin when it has none).
  glm::vec3 centre(Cell c) const;
  // The walkable cell nearest to `c` (itself when walkable), searching outwards; `c` if none.
  Cell nearestWalkable(Cell c) const;

  // True when the straight segment from a to b stays on walkable cells whose surfaces join, from
  // the surface under a to one under b, wide enough for a body of `clearance` world units on
  // either side (0: the line itself).
  bool clearLine(glm::vec3 a, glm::vec3 b, float clearance = 0.0f) const;
  // The way from `from` to `to` as world points (cell centres, with `to` itself last), shortened
  // to the corners that need turning; when `to` is up or down a ledge beside the nearest place
  // the way reaches, the way ends there, at its foot. False, with `out` empty, when no way exists.
  // `out` is cleared first and its capacity reused; the search's own buffers are kept between
  // calls.
  bool findPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& out) const;

 private:
  int index(Cell c) const { return c.z * width_ + c.x; }
  Cell cellOf(int node) const { return {(node / kLayers) % width_, (node / kLayers) / width_}; }
  // A node is one surface: cell index * kLayers + layer; -1 for none.
  int nodeAt(glm::vec3 world) const;
  int nodeNear(glm::vec3 world) const;  // nodeAt, else the nearest walkable cell's
  // The surface one cell over in x or z that joins `node`, or one diagonal step when both ways
  // round the corner join and arrive at the same surface; -1 when none.
  int next(int node, int dx, int dz) const;
  glm::vec3 nodeCentre(int node) const;
  float surfaceHeight(int node, glm::vec2 cells) const;  // at a point in cell units
  bool clearSegment(glm::vec2 a, glm::vec2 b, float ya, float yb) const;

  int width_ = 0;
  int depth_ = 0;
  float cellSize_ = 1.0f;
  glm::vec3 origin_{0.0f};
  std::vector<std::uint8_t> layers_;   // surfaces per cell
  std::vector<WalkSurface> surfaces_;  // kLayers per cell, bottom first

  // Search buffers, kept so a search allocates only the first time.
  mutable std::vector<float> cost_;
  mutable std::vector<int> cameFrom_;
  mutable std::vector<std::uint32_t> stamp_;
  mutable std::uint32_t searchStamp_ = 0;
  mutable std::vector<std::pair<float, int>> open_;
  mutable std::vector<int> cells_;
};

}  // namespace shooter
