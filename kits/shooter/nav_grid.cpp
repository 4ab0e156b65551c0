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
  const std::size_t cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
  layers_.assign(cells, 0);
  surfaces_.assign(cells * kLayers, WalkSurface{});
  const std::size_t n = cells * kLayers;
  cost_.assign(n, 0.0f);
  cameFrom_.assign(n, -1);
  stamp_.assign(n, 0);
  searchStamp_ = 0;
}

void NavGrid::setWalkable(Cell c, bool walkable) {
  if (!inside(c)) return;
  const auto i = static_cast<std::size_t>(index(c));
  layers_[i] = walkable ? 1 : 0;
  surfaces_[i * kLayers] = WalkSurface::flat(origin_.y);
}

void NavGrid::addSurface(Cell c, const WalkSurface& surface) {
  if (!inside(c)) return;
  const auto i = static_cast<std::size_t>(index(c));
  if (layers_[i] >= kLayers) return;
  surfaces_[i * kLayers + layers_[i]] = surface;
  ++layers_[i];
}

int NavGrid::layers(Cell c) const {
  return inside(c) ? layers_[static_cast<std::size_t>(index(c))] : 0;
}

bool NavGrid::walkable(Cell c) const {
  return layers(c) > 0;
}

NavGrid::Cell NavGrid::cellAt(glm::vec3 world) const {
  return {toCellCoord((world.x - origin_.x) / cellSize_),
          toCellCoord((world.z - origin_.z) / cellSize_)};
}

glm::vec3 NavGrid::centre(Cell c) const {
  const int n = layers(c);
  const float y =
      n > 0 ? surfaces_[static_cast<std::size_t>(index(c) * kLayers + n - 1)].centre() : origin_.y;
  return {origin_.x + (static_cast<float>(c.x) + 0.5f) * cellSize_, y,
          origin_.z + (static_cast<float>(c.z) + 0.5f) * cellSize_};
}

float NavGrid::surfaceHeight(int node, glm::vec2 cells) const {
  const Cell c = cellOf(node);
  const float u = std::clamp(cells.x - static_cast<float>(c.x), 0.0f, 1.0f);
  const float v = std::clamp(cells.y - static_cast<float>(c.z), 0.0f, 1.0f);
  return surfaces_[static_cast<std::size_t>(node)].at(u, v);
}

int NavGrid::nodeAt(glm::vec3 world) const {
  const Cell c = cellAt(world);
  const int n = layers(c);
  if (n == 0) return -1;
  const glm::vec2 cells{(world.x - origin_.x) / cellSize_, (world.z - origin_.z) / cellSize_};
  int best = -1;
  float bestGap = 0.0f;
  for (int l = 0; l < n; ++l) {
    const int node = index(c) * kLayers + l;
    const float gap = std::abs(surfaceHeight(node, cells) - world.y);
    if (best < 0 || gap < bestGap) {
      best = node;
      bestGap = gap;
    }
  }
  return best;
}

int NavGrid::nodeNear(glm::vec3 world) const {
  const int here = nodeAt(world);
  if (here >= 0) return here;
  const Cell c = nearestWalkable(cellAt(world));
  if (!walkable(c)) return -1;
  return nodeAt(centre(c) * glm::vec3(1.0f, 0.0f, 1.0f) + glm::vec3(0.0f, world.y, 0.0f));
}

float NavGrid::groundAt(glm::vec3 world) const {
  const int node = nodeAt(world);
  if (node < 0) return world.y;
  return surfaceHeight(node,
                       {(world.x - origin_.x) / cellSize_, (world.z - origin_.z) / cellSize_});
}

glm::vec3 NavGrid::nodeCentre(int node) const {
  const Cell c = cellOf(node);
  return {origin_.x + (static_cast<float>(c.x) + 0.5f) * cellSize_,
          surfaces_[static_cast<std::size_t>(node)].centre(),
          origin_.z + (static_cast<float>(c.z) + 0.5f) * cellSize_};
}

int NavGrid::next(int node, int dx, int dz) const {
  if (node < 0) return -1;
  if (dx != 0 && dz != 0) {
    const int a = next(next(node, dx, 0), 0, dz);
    return a >= 0 && a == next(next(node, 0, dz), dx, 0) ? a : -1;
  }
  const Cell c = cellOf(node);
  const Cell n{c.x + dx, c.z + dz};
  const int count = layers(n);
  const WalkSurface& from = surfaces_[static_cast<std::size_t>(node)];
  int best = -1;
  float bestGap = 0.0f;
  for (int l = 0; l < count; ++l) {
    const int to = index(n) * kLayers + l;
    const WalkSurface& s = surfaces_[static_cast<std::size_t>(to)];
    if (!joins(from, s, dx, dz)) continue;
    const float gap = std::abs(s.centre() - from.centre());
    if (best < 0 || gap < bestGap) {
      best = to;
      bestGap = gap;
    }
  }
  return best;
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

// Walks the cells the segment crosses (in cell units), including both ends, from the surface
// under `a` (nearest to height y); a step through a corner checks both cells beside it. Each step
// must join the surface it leaves, and the last surface must be the one under `b` (within two
// steps of yb), so a line over a gallery does not count as a way to the floor below it.
bool NavGrid::clearSegment(glm::vec2 a, glm::vec2 b, float ya, float yb) const {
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
  int node = nodeAt({origin_.x + a.x * cellSize_, ya, origin_.z + a.y * cellSize_});
  if (node < 0) return false;
  const int limit = std::abs(endX - x) + std::abs(endZ - z) + 2;
  for (int i = 0; i < limit && (x != endX || z != endZ); ++i) {
    if (std::abs(tX - tZ) < 1e-6f) {
      // Through a corner: both side cells must be open and lead to the same surface.
      node = next(node, stepX, stepZ);
      x += stepX;
      z += stepZ;
      tX += dtX;
      tZ += dtZ;
    } else if (tX < tZ) {
      node = next(node, stepX, 0);
      x += stepX;
      tX += dtX;
    } else {
      node = next(node, 0, stepZ);
      z += stepZ;
      tZ += dtZ;
    }
    if (node < 0) return false;
  }
  return std::abs(surfaceHeight(node, b) - yb) <= 2.0f * kMaxStepRise;
}

bool NavGrid::clearLine(glm::vec3 a, glm::vec3 b, float clearance) const {
  if (width_ == 0 || depth_ == 0) return false;
  const glm::vec2 pa{(a.x - origin_.x) / cellSize_, (a.z - origin_.z) / cellSize_};
  const glm::vec2 pb{(b.x - origin_.x) / cellSize_, (b.z - origin_.z) / cellSize_};
  if (!clearSegment(pa, pb, a.y, b.y)) return false;
  if (clearance <= 0.0f) return true;
  // Two more lines offset sideways by the clearance stand for the body's shoulders.
  glm::vec2 dir = pb - pa;
  const float len = glm::length(dir);
  if (len < 1e-4f) return true;
  dir /= len;
  const glm::vec2 side = glm::vec2(-dir.y, dir.x) * (clearance / cellSize_);
  return clearSegment(pa + side, pb + side, a.y, b.y) &&
         clearSegment(pa - side, pb - side, a.y, b.y);
}

bool NavGrid::findPath(glm::vec3 from, glm::vec3 to, std::vector<glm::vec3>& out) const {
  out.clear();
  if (width_ == 0 || depth_ == 0) return false;
  const int start = nodeNear(from);
  const int goal = nodeNear(to);
  if (start < 0 || goal < 0) return false;
  const Cell goalCell = cellOf(goal);

  if (++searchStamp_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0u);
    searchStamp_ = 1;
  }
  auto heuristic = [&](int node) {
    const Cell c = cellOf(node);
    const float dx = static_cast<float>(std::abs(c.x - goalCell.x));
    const float dz = static_cast<float>(std::abs(c.z - goalCell.z));
    return std::max(dx, dz) + (kDiagonal - 1.0f) * std::min(dx, dz);
  };
  const auto greater = std::greater<std::pair<float, int>>();
  open_.clear();
  stamp_[static_cast<std::size_t>(start)] = searchStamp_;
  cost_[static_cast<std::size_t>(start)] = 0.0f;
  cameFrom_[static_cast<std::size_t>(start)] = -1;
  open_.push_back({heuristic(start), start});
  bool found = false;
  // The surface nearest the goal that the search reached: where the way ends when the goal
  // itself cannot be walked to (a player up on a ledge is come as near as the ground allows).
  int nearest = start;
  float nearestLeft = heuristic(start);
  while (!open_.empty()) {
    std::pop_heap(open_.begin(), open_.end(), greater);
    const auto [f, ni] = open_.back();
    open_.pop_back();
    if (ni == goal) {
      found = true;
      break;
    }
    const float g = cost_[static_cast<std::size_t>(ni)];
    if (f - heuristic(ni) > g + 1e-4f) continue;  // a stale entry
    if (const float left = heuristic(ni); left < nearestLeft) {
      nearest = ni;
      nearestLeft = left;
    }
    for (int dz = -1; dz <= 1; ++dz) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dz == 0) continue;
        // A diagonal step needs both ways round the corner open (no corner cutting).
        const int n = next(ni, dx, dz);
        if (n < 0) continue;
        const float ng = g + (dx != 0 && dz != 0 ? kDiagonal : 1.0f);
        auto& st = stamp_[static_cast<std::size_t>(n)];
        if (st == searchStamp_ && cost_[static_cast<std::size_t>(n)] <= ng) continue;
        st = searchStamp_;
        cost_[static_cast<std::size_t>(n)] = ng;
        cameFrom_[static_cast<std::size_t>(n)] = ni;
        open_.push_back({ng + heuristic(n), n});
        std::push_heap(open_.begin(), open_.end(), greater);
      }
    }
  }
  // A goal up or down a ledge from where the search got nearest to it (a player on a tower)
  // ends the way at the ledge's foot; one in another closed room is no way at all.
  if (!found) {
    const Cell near = cellOf(nearest);
    const bool besideIt =
        std::max(std::abs(near.x - goalCell.x), std::abs(near.z - goalCell.z)) <= 1;
    const float rise = std::abs(surfaces_[static_cast<std::size_t>(goal)].centre() -
                                surfaces_[static_cast<std::size_t>(nearest)].centre());
    if (nearest == start || !besideIt || rise <= kMaxStepRise) return false;
  }
  const int end = found ? goal : nearest;

  cells_.clear();
  for (int i = end; i >= 0; i = cameFrom_[static_cast<std::size_t>(i)]) cells_.push_back(i);
  std::reverse(cells_.begin(), cells_.end());
  // Keep only the cells where a straight walk from the last kept point stops being clear.
  const glm::vec3 finalPoint = found && nodeAt(to) == goal ? to : nodeCentre(end);
  glm::vec3 anchor = from;
  const std::size_t last = cells_.size() - 1;
  for (std::size_t i = 1; i < last; ++i) {
    const glm::vec3 ahead = i + 1 == last ? finalPoint : nodeCentre(cells_[i + 1]);
    if (!clearLine(anchor, ahead, kPathClearance)) {
      anchor = nodeCentre(cells_[i]);
      out.push_back(anchor);
    }
  }
  out.push_back(finalPoint);
  return true;
}

}  // namespace shooter
