/*
 * Traces a cell grid into merged wall segments and keeps a shared list of enabled walls. build()
 * scans the grid lines in both directions; onEnable() and onDisable() maintain the list, from
 * which shown() takes the earliest entry still alive.
 */
#include "kits/minimap/minimap_walls.h"

#include <algorithm>
#include <cstddef>

namespace minimap {

namespace {

std::vector<engine::Ref<MinimapWalls>>& registry() {
  static std::vector<engine::Ref<MinimapWalls>> walls;
  return walls;
}

}  // namespace

void MinimapWalls::build(const std::vector<Cell>& cells, int width, int height, float cellSize,
                         glm::vec2 origin) {
  segments_.clear();
  // Segments are already cleared, so a rejected grid leaves none; widening before multiplying
  // keeps the product from overflowing int.
  if (width <= 0 || height <= 0 || cells.size() != std::size_t(width) * std::size_t(height)) return;
  auto at = [&](int x, int y) {
    // Neighbours off the grid read as Outside, which lets the scans below include both border
    // lines without indexing past the cells.
    if (x < 0 || y < 0 || x >= width || y >= height) return Cell::Outside;
    return cells[std::size_t(y) * std::size_t(width) + std::size_t(x)];
  };
  // A wall face lies between a solid cell and an open one, whichever side each is on.
  auto face = [](Cell p, Cell q) {
    return (p == Cell::Solid && q == Cell::Open) || (p == Cell::Open && q == Cell::Solid);
  };
  auto point = [&](int x, int y) { return origin + glm::vec2(float(x), float(y)) * cellSize; };
  // Lines between rows y - 1 and y, walked along x; then lines between columns, walked along y.
  for (int y = 0; y <= height; ++y) {
    int x = 0;
    while (x < width) {
      if (!face(at(x, y - 1), at(x, y))) {
        ++x;
        continue;
      }
      // Faces over cells 2, 3 and 4 give one segment from corner 2 to corner 5, since x stops one
      // past the run.
      const int first = x;
      while (x < width && face(at(x, y - 1), at(x, y))) ++x;
      segments_.push_back({point(first, y), point(x, y)});
    }
  }
  for (int x = 0; x <= width; ++x) {
    int y = 0;
    while (y < height) {
      if (!face(at(x - 1, y), at(x, y))) {
        ++y;
        continue;
      }
      const int first = y;
      while (y < height && face(at(x - 1, y), at(x, y))) ++y;
      segments_.push_back({point(x, first), point(x, y)});
    }
  }
}

const MinimapWalls* MinimapWalls::shown() {
  auto& r = registry();
  // Dead references must go first, or the front one would hide live walls behind it.
  std::erase_if(r, [](const engine::Ref<MinimapWalls>& w) { return !w; });
  return r.empty() ? nullptr : r.front().get();
}

void MinimapWalls::onEnable() {
  auto& r = registry();
  const engine::Ref<MinimapWalls> self(this);
  if (std::find(r.begin(), r.end(), self) == r.end()) r.push_back(self);
}

void MinimapWalls::onDisable() {
  std::erase(registry(), engine::Ref<MinimapWalls>(this));
}

}  // namespace minimap
