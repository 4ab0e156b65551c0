#include "kits/shooter/nav_grid.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace shooter {

namespace {
constexpr float kDiagonal = 1.41421356f;
// Half a body's width: shortcuts keep this far from blocked cells.
constexpr float kPathClearance = 0.35f;
// Cell coordinates are kept within this many cells of the origin: far beyond any grid, and small
// enough that stepping to a neighbour or measuring a distance in cells never overflows an int.
constexpr float kCellLimit = 1 << 20;

// A position in cell units to a cell coordinate, for any float: a NaN (a position that is no
// place) lands far outside every grid, infinities and huge values stop at the limit. Converting
// such a float to int directly is undefined, and used to send the line walk round for ever.
int toCellCoord(float cells) {
  if (std::isnan(cells)) return -static_cast<int>(kCellLimit);
  return static_cast<int>(std::floor(std::clamp(cells, -kCellLimit, kCellLimit)));
}

bool withinLimit(glm::vec2 p) {
  return std::abs(p.x) < kCellLimit && std::abs(p.y) < kCellLimit;  // false for NaN too
}
}  // namespace

void NavGrid::resize(int width, int depth, float cellSize, glm::vec3 origin) {
  width_ = std::max(width, 0);
  depth_ = std::max(depth, 0);
  cellSize_ = cellSize > 0.0f ? cellSize : 1.0f;
  origin_ = origin;
  walkable_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_), 0);
  const std::size_t n = walkable_.size();
  cost_.assign(n, 0.0f);
  cameFrom_.assign(n, -1);
  stamp_.assign(n, 0);
  searchStamp_ = 0;
}

void NavGrid::setWalkable(Cell c, bool walkable) {
  if (inside(c)) walkable_[static_cast<std::size_t>(index(c))] = walkable ? 1 : 0;
}

bool NavGrid::walkable(Cell c) const {
  return inside(c) && walkable_[static_cast<std::size_t>(index(c))] != 0;
}

NavGrid::Cell NavGrid::cellAt(glm::vec3 world) const {
  return {toCellCoord((world.x - origin_.x) / cellSize_),
          toCellCoord((world.z - origin_.z) / cellSize_)};
}

glm::vec3 NavGrid::centre(Cell c) const {
  return {origin_.x + (static_cast<float>(c.x) + 0.5f) * cellSize_, origin_.y,
          origin_.z + (static_cast<float>(c.z) + 0.5f) * cellSize_};
}

NavGrid::Cell NavGrid::nearestWalkable(Cell c) const {
  if (walkable(c)) return c;
  const int reach = std::max(width_, depth_);
  for (int r = 1; r <= reach; ++r) {
    Cell best = c;
    int bestD = -1;
    for (int dz = -r; dz <= r; ++dz) {
      for (int dx = -r; dx <= r; ++dx) {
        if (std::max(std::abs(dx), std::abs(dz)) != r) continue;
        const Cell n{c.x + dx, c.z + dz};
        const int d = dx * dx + dz * dz;
        if (walkable(n) && (bestD < 0 || d < bestD)) {
          best = n;
          bestD = d;
        }
      }
    }
    if (bestD >= 0) return best;
  }
  return c;
}

// Walks the cells the segment crosses (in cell units), including both ends; a step through a
// corner checks both cells beside it.
bool NavGrid::clearSegment(glm::vec2 a, glm::vec2 b) const {
  // An end that is no place, or far beyond the grid, is never reached over walkable cells.
  if (!withinLimit(a) || !withinLimit(b)) return false;
  int x = static_cast<int>(std::floor(a.x));
  int z = static_cast<int>(std::floor(a.y));
  const int endX = static_cast<int>(std::floor(b.x));
  const int endZ = static_cast<int>(std::floor(b.y));
  const glm::vec2 d = b - a;
  const int stepX = d.x > 0 ? 1 : (d.x < 0 ? -1 : 0);
  const int stepZ = d.y > 0 ? 1 : (d.y < 0 ? -1 : 0);
  const float inf = std::numeric_limits<float>::infinity();
  const float dtX = stepX != 0 ? std::abs(1.0f / d.x) : inf;
  const float dtZ = stepZ != 0 ? std::abs(1.0f / d.y) : inf;
  float tX = stepX > 0   ? (std::floor(a.x) + 1.0f - a.x) * dtX
             : stepX < 0 ? (a.x - std::floor(a.x)) * dtX
                         : inf;
  float tZ = stepZ > 0   ? (std::floor(a.y) + 1.0f - a.y) * dtZ
             : stepZ < 0 ? (a.y - std::floor(a.y)) * dtZ
                         : inf;
  if (!walkable({x, z})) return false;
  const int limit = std::abs(endX - x) + std::abs(endZ - z) + 2;
  for (int i = 0; i < limit && (x != endX || z != endZ); ++i) {
    if (std::abs(tX - tZ) < 1e-6f) {
      // Through a corner: both side cells must be open.
      if (!walkable({x + stepX, z}) || !walkable({x, z + stepZ})) return false;
      x += stepX;
      z += stepZ;
      tX += dtX;
      tZ += dtZ;
    } else if (tX < tZ) {
      x += stepX;
      tX += dtX;
    } else {
      z += stepZ;
      tZ += dtZ;
    }
    if (!walkable({x, z})) return false;
  }
  return true;
}

bool NavGrid::clearLine(glm::vec3 a, glm::vec3 b, float clearance) const {
  if (width_ == 0 || depth_ == 0) return false;
  const glm::vec2 pa{(a.x - origin_.x) / cellSize_, (a.z - origin_.z) / cellSize_};
  const glm::vec2 pb{(b.x - origin_.x) / cellSize_, (b.z - origin_.z) / cellSize_};
  if (!clearSegment(pa, pb)) return false;
  if (clearance <= 0.0f) return true;
  // Two more lines offset sideways by the clearance stand for the body's shoulders.
  glm::vec2 dir = pb - pa;
  const float len = glm::length(dir);
  if (len < 1e-4f) return true;
  dir /= len;
  const glm::vec2 side = glm::vec2(-dir.y, dir.x) * (clearance / cellSize_);
  return clearSegment(pa + side, pb + side) && clearSegment(pa - side, pb - side);
}

bool NavGrid::findPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& out) const {
  out.clear();
  if (width_ == 0 || depth_ == 0) return false;
  const Cell start = nearestWalkable(cellAt(from));
  const Cell goal = nearestWalkable(cellAt(to));
  if (!walkable(start) || !walkable(goal)) return false;

  if (++searchStamp_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    searchStamp_ = 1;
  }
  auto heuristic = [&](Cell c) {
    const float dx = static_cast<float>(std::abs(c.x - goal.x));
    const float dz = static_cast<float>(std::abs(c.z - goal.z));
    return std::max(dx, dz) + (kDiagonal - 1.0f) * std::min(dx, dz);
  };
  const auto greater = std::greater<std::pair<float, int>>();
  open_.clear();
  const int startIndex = index(start);
  const int goalIndex = index(goal);
  stamp_[static_cast<std::size_t>(startIndex)] = searchStamp_;
  cost_[static_cast<std::size_t>(startIndex)] = 0.0f;
  cameFrom_[static_cast<std::size_t>(startIndex)] = -1;
  open_.push_back({heuristic(start), startIndex});
  bool found = false;
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), greater);
    const auto [f, ci] = open_.back();
    open_.pop_back();
    if (ci == goalIndex) {
      found = true;
      break;
    }
    const Cell c{ci % width_, ci / width_};
    const float g = cost_[static_cast<std::size_t>(ci)];
    if (f - heuristic(c) > g + 1e-4f) continue;  // a stale entry
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        const Cell n{c.x + dx, c.z + dz};
        if (!walkable(n)) continue;
        // No corner cutting: a diagonal step needs both cells beside it open.
        if (dx != 0 && dz != 0 && (!walkable({c.x + dx, c.z}) || !walkable({c.x, c.z + dz})))
          continue;
        const int ni = index(n);
        const float ng = g + (dx != 0 && dz != 0 ? kDiagonal : 1.0f);
        auto& st = stamp_[static_cast<std::size_t>(ni)];
        if (st == searchStamp_ && cost_[static_cast<std::size_t>(ni)] <= ng) continue;
        st = searchStamp_;
        cost_[static_cast<std::size_t>(ni)] = ng;
        cameFrom_[static_cast<std::size_t>(ni)] = ci;
        open_.push_back({ng + heuristic(n), ni});
        std::push_heap(open_.begin(), open_.end(), greater);
      }
    }
  }
  if (!found) return false;

  cells_.clear();
  for (int i = goalIndex; i >= 0; i = cameFrom_[static_cast<std::size_t>(i)]) cells_.push_back(i);
  std::reverse(cells_.begin(), cells_.end());
  // Keep only the cells where a straight walk from the last kept point stops being clear.
  const glm::vec3 finalPoint = walkable(cellAt(to)) ? to : centre(goal);
  auto centreOf = [&](int ci) { return centre({ci % width_, ci / width_}); };
  glm::vec3 anchor = from;
  const std::size_t last = cells_.size() - 1;
  for (std::size_t i = 1; i < last; ++i) {
    const glm::vec3 next = i + 1 == last ? finalPoint : centreOf(cells_[i + 1]);
    if (!clearLine(anchor, next, kPathClearance)) {
      anchor = centreOf(cells_[i]);
      out.push_back(anchor);
    }
  }
  out.push_back(finalPoint);
  return true;
}

}  // namespace shooter
