// The radar's markers: positions relative to the player (turned with the player, clamped to the
// rim out of range), and removal at once or after a fade; the walls it draws around the player.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_marker.h"
#include "kits/minimap/minimap_walls.h"
#include "tests/support/test_world.h"

using namespace engine;
using minimap::MarkerKind;
using minimap::Minimap;
using minimap::MinimapMarker;
using testing_support::TestWorld;

namespace {

// Removes a marker from its update() and looks at the radar right after.
class Remover : public Component {
  VM_COMPONENT(Remover)
 public:
  Ref<GameObject> target;
  Ref<Minimap> radar;
  bool removed = false;
  bool listedAfter = true;
  void update() override {
    if (!target) return;
    removed = minimap::removeItem(*target, true);
    std::vector<Minimap::Blip> out;
    radar->markers(out);
    listedAfter = false;
    for (const auto& b : out) listedAfter |= &b.marker->gameObject() == target.get();
    target.reset();
  }
};

class MinimapTest : public ::testing::Test {
 protected:
  MinimapTest() {
    world.loadScene("radar", [&] {
      auto& r = GameObject::create("radar").addComponent<Minimap>();
      r.range = 50.0f;
      r.size = 200.0f;  // 2 pixels per world unit
      radar = Ref<Minimap>(r);
      auto& p = GameObject::create("player");
      p.addComponent<MinimapMarker>().kind = MarkerKind::Player;
      player = Ref<GameObject>(p);
      enemy = Ref<GameObject>(marked("enemy", {10, 0, 0}));
      marked("far", {0, 0, 80});
    });
  }
  GameObject& marked(const char* name, glm::vec3 at) {
    auto& g = GameObject::create(name);
    g.transform().setPosition(at);
    g.addComponent<MinimapMarker>();
    return g;
  }
  const Minimap::Blip* blipOf(const GameObject& g) {
    radar->markers(blips);
    for (const auto& b : blips)
      if (&b.marker->gameObject() == &g) return &b;
    return nullptr;
  }

  TestWorld world;
  Ref<Minimap> radar;
  Ref<GameObject> player, enemy;
  std::vector<Minimap::Blip> blips;
};

TEST_F(MinimapTest, MarkersStandRelativeToThePlayerAndTurnWithIt) {
  EXPECT_EQ(radar->centre(), player.get());
  const auto* e = blipOf(*enemy);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->inRange);
  EXPECT_NEAR(e->position.x, 20.0f, 1e-3f);
  EXPECT_NEAR(e->position.y, 0.0f, 1e-3f);
  // Out of range: on the rim, in its direction.
  const auto* far = blipOf(*GameObject::find("far"));
  ASSERT_NE(far, nullptr);
  EXPECT_FALSE(far->inRange);
  EXPECT_NEAR(far->position.y, 100.0f, 1e-3f);
  // The player turns to face the enemy (+X): the enemy is now straight up on the radar.
  player->transform().setEulerAngles({0, 90, 0});
  e = blipOf(*enemy);
  EXPECT_NEAR(e->position.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e->position.y, 20.0f, 1e-3f);
  // Hidden objects leave the radar.
  enemy->setActive(false);
  EXPECT_EQ(blipOf(*enemy), nullptr);
}

TEST_F(MinimapTest, RemoveItemImmediatelyTakesTheMarkerOffInTheSameFrame) {
  auto& r = GameObject::create("remover").addComponent<Remover>();
  r.target = enemy;
  r.radar = radar;
  world.frame();
  EXPECT_TRUE(r.removed);
  EXPECT_FALSE(r.listedAfter);
  EXPECT_EQ(blipOf(*enemy), nullptr);
  EXPECT_EQ(enemy->getComponent<MinimapMarker>(), nullptr);  // gone by the end of the frame
  EXPECT_NE(enemy.get(), nullptr);                           // the object itself stays
}

TEST_F(MinimapTest, GradualRemovalFadesTheMarkerOut) {
  auto* m = enemy->getComponent<MinimapMarker>();
  m->fadeSeconds = 0.5f;
  EXPECT_TRUE(minimap::removeItem(*enemy, false));
  world.frames(15);
  const auto* e = blipOf(*enemy);
  ASSERT_NE(e, nullptr);
  EXPECT_NEAR(e->colour.a, 0.5f, 0.02f);
  world.frames(20);
  EXPECT_EQ(blipOf(*enemy), nullptr);
  // An object without a marker: nothing to remove.
  EXPECT_FALSE(minimap::removeItem(*enemy, true));
}

// A strip of floor 40 cells long and 3 deep, 2 units a cell, starting 3 units west and south of
// the player, with a solid column at each end and a solid row along its north side. Of the faces
// that meet floor, the near end's and the north wall reach within the radar's 50 units; the far
// end's (75 units east) does not. The near end's west side faces the grid's edge: nothing there.
TEST_F(MinimapTest, WallsNearThePlayerAreDrawnCutAtTheRimAndFarOnesAreNot) {
  constexpr int kWidth = 40, kHeight = 4;
  std::vector<minimap::Cell> cells(kWidth * kHeight, minimap::Cell::Open);
  for (int y = 0; y < kHeight; ++y) {
    cells[y * kWidth] = minimap::Cell::Solid;
    cells[y * kWidth + kWidth - 1] = minimap::Cell::Solid;
  }
  for (int x = 0; x < kWidth; ++x) cells[(kHeight - 1) * kWidth + x] = minimap::Cell::Solid;
  GameObject& level = GameObject::create("level");
  level.addComponent<minimap::MinimapWalls>().build(cells, kWidth, kHeight, 2.0f, {-3.0f, -3.0f});
  ASSERT_EQ(level.getComponent<minimap::MinimapWalls>()->segments().size(), 3u);

  std::vector<Minimap::WallLine> lines;
  radar->walls(lines);
  ASSERT_EQ(lines.size(), 2u);
  for (const auto& l : lines) {
    EXPECT_LE(glm::length(l.a), 100.0f + 1e-3f) << "nothing beyond the rim";
    EXPECT_LE(glm::length(l.b), 100.0f + 1e-3f);
    if (l.a.x == l.b.x) {  // the near end: x = -1 unit, z from -3 to 3, at 2 pixels a unit
      EXPECT_FLOAT_EQ(l.a.x, -2.0f);
      EXPECT_FLOAT_EQ(std::min(l.a.y, l.b.y), -6.0f);
      EXPECT_FLOAT_EQ(std::max(l.a.y, l.b.y), 6.0f);
    } else {  // the north wall, z = 3, from x = -1 cut at the rim, 100 pixels from the centre
      EXPECT_FLOAT_EQ(l.a.y, 6.0f);
      EXPECT_FLOAT_EQ(l.b.y, 6.0f);
      EXPECT_FLOAT_EQ(std::min(l.a.x, l.b.x), -2.0f);
      EXPECT_NEAR(std::max(l.a.x, l.b.x), std::sqrt(100.0f * 100.0f - 6.0f * 6.0f), 1e-3f);
    }
  }

  // Turned to face east (+X), the near end lies behind the player: across the radar, below it.
  player->transform().setEulerAngles({0, 90, 0});
  radar->walls(lines);
  bool behind = false;
  for (const auto& l : lines)
    behind |= std::abs(l.a.y + 2.0f) < 1e-3f && std::abs(l.b.y + 2.0f) < 1e-3f &&
              std::abs(std::abs(l.a.x - l.b.x) - 12.0f) < 1e-3f;
  EXPECT_TRUE(behind);

  // A hidden level's walls are not drawn.
  level.setActive(false);
  radar->walls(lines);
  EXPECT_TRUE(lines.empty());
  // Cells that do not fill the grid they are said to make leave no walls rather than read past it.
  auto* walls = level.getComponent<minimap::MinimapWalls>();
  walls->build(std::vector<minimap::Cell>(5, minimap::Cell::Solid), 2, 3, 1.0f, {0, 0});
  EXPECT_TRUE(walls->segments().empty());
}

}  // namespace
