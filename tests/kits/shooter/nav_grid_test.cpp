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

// Rows north first: a digit is a floor that many half units up, 'd' a deck 5 units over the
// ground, '#' blocked.
shooter::NavGrid& makeHeightGrid(const std::vector<std::string>& rows) {
  auto& grid = engine::GameObject::create("Grid").addComponent<shooter::NavGrid>();
  const int depth = static_cast<int>(rows.size());
  grid.resize(static_cast<int>(rows[0].size()), depth, 1.0f, {0, 0, 0});
  for (int r = 0; r < depth; ++r)
    for (int x = 0; x < static_cast<int>(rows[r].size()); ++x) {
      const char c = rows[r][x];
      const shooter::NavGrid::Cell cell{x, depth - 1 - r};
      if (c >= '0' && c <= '9') grid.addSurface(cell, shooter::WalkSurface::flat(0.5f * (c - '0')));
      if (c == 'd') {
        grid.addSurface(cell, shooter::WalkSurface::flat(0.0f));
        grid.addSurface(cell, shooter::WalkSurface::flat(5.0f));
      }
    }
  return grid;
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

TEST(NavGrid, ClimbsByTheStairsAndNeverWalksOffALedge) {
  testing_support::TestWorld world;
  world.loadScene("grid", [] {});
  const auto& g = makeHeightGrid({
      "44444",  // z 4: a floor 2 units up
      "####3",
      "00002",  // the stairs up the east side
      "00001",
      "00000",
  });
  std::vector<glm::vec3> path;
  ASSERT_TRUE(g.findPath({0.5f, 0.0f, 0.5f}, {0.5f, 2.0f, 4.5f}, path));
  EXPECT_TRUE(pathStaysOpen(g, {0.5f, 0.0f, 0.5f}, path));
  bool onTheStairs = false;
  for (const glm::vec3& p : path) onTheStairs = onTheStairs || (p.x > 4.0f && p.z > 2.0f);
  EXPECT_TRUE(onTheStairs) << "the way goes up the east side";
  EXPECT_FLOAT_EQ(path.back().y, 2.0f);
  // One step at a time is a walk; a metre up, or down, is a ledge.
  EXPECT_TRUE(g.clearLine({4.5f, 0.0f, 0.5f}, {4.5f, 1.5f, 3.5f}));
  EXPECT_FALSE(g.clearLine({3.5f, 0.0f, 2.5f}, {4.5f, 1.0f, 2.5f}));
  EXPECT_FALSE(g.clearLine({4.5f, 1.0f, 2.5f}, {2.5f, 0.0f, 2.5f}));
  EXPECT_FLOAT_EQ(g.groundAt({4.4f, 3.0f, 3.5f}), 1.5f);
}

TEST(NavGrid, AWayUnderADeckStaysOnTheGroundAndTheDeckIsApartFromIt) {
  testing_support::TestWorld world;
  world.loadScene("grid", [] {});
  const auto& g = makeHeightGrid({
      "00000",
      "ddddd",  // a bridge 5 units up with no way on to it
      "00000",
  });
  std::vector<glm::vec3> path;
  ASSERT_TRUE(g.findPath({2.5f, 0.0f, 0.5f}, {2.5f, 0.0f, 2.5f}, path));
  for (const glm::vec3& p : path) EXPECT_FLOAT_EQ(p.y, 0.0f);
  // Which surface a point stands on goes by its height.
  EXPECT_FLOAT_EQ(g.groundAt({2.5f, 0.3f, 1.5f}), 0.0f);
  EXPECT_FLOAT_EQ(g.groundAt({2.5f, 4.8f, 1.5f}), 5.0f);
  // Up to the bridge there is no way: the way comes as near as the ground allows, under it.
  ASSERT_TRUE(g.findPath({0.5f, 0.0f, 0.5f}, {2.5f, 5.0f, 1.5f}, path));
  EXPECT_EQ(path.back(), glm::vec3(2.5f, 0.0f, 1.5f));
  // On the bridge, the ground beneath is not a walk away.
  EXPECT_FALSE(g.findPath({2.5f, 5.0f, 1.5f}, {2.5f, 0.0f, 2.5f}, path));
  EXPECT_TRUE(g.findPath({0.5f, 5.0f, 1.5f}, {4.5f, 5.0f, 1.5f}, path));
  EXPECT_FALSE(g.clearLine({2.5f, 5.0f, 1.5f}, {2.5f, 0.0f, 2.5f}));
}
