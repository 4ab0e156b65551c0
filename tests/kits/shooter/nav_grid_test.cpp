// The walk grid enemies plan on: the way round a wall, no corner cutting past a blocked cell,
// nothing through a closed room, straight lines only over open floor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/game_object.h"
#include "kits/shooter/nav_grid.h"
#include "tests/support/test_world.h"

namespace {

// Rows are written north (high z) first, like a level map: '#' blocked, '.' open.
shooter::NavGrid& makeGrid(const std::vector<std::string>& rows) {
  auto& grid = engine::GameObject::create("Grid").addComponent<shooter::NavGrid>();
  const int depth = static_cast<int>(rows.size());
  grid.resize(static_cast<int>(rows[0].size()), depth, 1.0f, {0, 0, 0});
  for (int r = 0; r < depth; ++r)
    for (int x = 0; x < static_cast<int>(rows[r].size()); ++x)
      grid.setWalkable({x, depth - 1 - r}, rows[r][x] == '.');
  return grid;
}

bool pathStaysOpen(const shooter::NavGrid& g, glm::vec3 from, const std::vector<glm::vec3>& path) {
  glm::vec3 a = from;
  for (const glm::vec3& b : path) {
    if (!g.clearLine(a, b)) return false;
    a = b;
  }
  return true;
}

TEST(NavGrid, FindsTheWayRoundAWallAndCutsNoCorner) {
  testing_support::TestWorld world;
  world.loadScene("grid", [] {});
  const auto& g = makeGrid({
      ".......",
      ".#####.",
      ".......",
  });
  const glm::vec3 from{1.5f, 0, 0.5f};  // south of the wall
  const glm::vec3 to{1.5f, 0, 2.5f};    // north of it
  EXPECT_FALSE(g.clearLine(from, to));
  std::vector<glm::vec3> path;
  ASSERT_TRUE(g.findPath(from, to, path));
  EXPECT_EQ(path.back(), to);
  EXPECT_TRUE(pathStaysOpen(g, from, path));
  EXPECT_LE(path.size(), 3u) << "only the turning points are kept";

  // Two blocked cells touching at a corner leave no way between them.
  const auto& diagonal = makeGrid({
      "..#",
      ".#.",
      "...",
  });
  EXPECT_FALSE(diagonal.clearLine({2.5f, 0, 0.5f}, {0.5f, 0, 2.5f}));
  EXPECT_FALSE(diagonal.clearLine({1.5f, 0, 2.5f}, {2.5f, 0, 1.5f}));
}

TEST(NavGrid, NoWayIntoAClosedRoom) {
  testing_support::TestWorld world;
  world.loadScene("grid", [] {});
  const auto& g = makeGrid({
      ".....",
      ".###.",
      ".#.#.",
      ".###.",
      ".....",
  });
  std::vector<glm::vec3> path{{9, 9, 9}};
  EXPECT_FALSE(g.findPath({0.5f, 0, 0.5f}, {2.5f, 0, 2.5f}, path));
  EXPECT_TRUE(path.empty());
  // A goal inside a blocked cell is taken to the nearest open one.
  ASSERT_TRUE(g.findPath({0.5f, 0, 0.5f}, {1.5f, 0, 1.5f}, path));
  EXPECT_TRUE(g.walkable(g.cellAt(path.back())));
}

}  // namespace

// Positions that are no place (a teleport to 1e300 becomes an infinity, and arithmetic on it a
// NaN) or far beyond the map: every query answers at once, and nothing is walkable out there.
TEST(NavGrid, AnyPositionIncludingNaNAndInfinityAnswersAtOnce) {
  testing_support::TestWorld world;
  world.loadScene("grid", [] {});
  const auto& g = makeGrid({
      "....",
      "....",
  });
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  const glm::vec3 open{1.5f, 0, 0.5f};
  const std::vector<glm::vec3> bad = {{nan, 0, nan},      {inf, 0, inf},   {-inf, 0, 1},
                                      {1e30f, 0, -1e30f}, {3e9f, 0, 3e9f}, {nan, 0, 1}};
  std::vector<glm::vec3> path;
  for (const glm::vec3& p : bad) {
    SCOPED_TRACE(testing::Message() << p.x << " " << p.z);
    EXPECT_FALSE(g.inside(g.cellAt(p)));
    EXPECT_FALSE(g.clearLine(open, p));
    EXPECT_FALSE(g.clearLine(p, open, 0.35f));
    EXPECT_FALSE(g.clearLine(p, p));
    // Nothing out there is open, so no way leads to or from it; a NaN is no place at all.
    EXPECT_FALSE(g.findPath(open, p, path));
    EXPECT_FALSE(g.findPath(p, open, path));
  }
}
