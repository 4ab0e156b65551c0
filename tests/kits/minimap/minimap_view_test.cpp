// The radar drawn: one image per listed marker at its blip's place and colour, dimmed on the rim
// when out of range, and hidden again when its marker is taken off the radar.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_marker.h"
#include "kits/minimap/minimap_view.h"
#include "kits/minimap/minimap_walls.h"
#include "tests/support/ui_world.h"

using namespace engine;
using namespace engine::ui::layout;

namespace {

TEST(MinimapView, EachMarkerIsAnImageAtItsBlip) {
  using testing_support::UiWorld;
  UiWorld world;
  minimap::MinimapView* view = nullptr;
  GameObject* enemy = nullptr;
  world.loadScene("radar", [&] {
    GameObject& root = canvas("Canvas");
    GameObject& radar = image(root, "Radar", Anchor::Center, {0, 0}, {200, 200}, glm::vec4(0));
    auto& map = radar.addComponent<minimap::Minimap>();
    map.range = 50.0f;  // 2 pixels per world unit
    map.size = 200.0f;
    map.rotateWithPlayer = false;
    view = &radar.addComponent<minimap::MinimapView>();
    GameObject& player = GameObject::create("player");
    player.addComponent<minimap::MinimapMarker>().kind = minimap::MarkerKind::Player;
    enemy = &GameObject::create("enemy");
    enemy->transform().setPosition({10, 0, 5});
    enemy->addComponent<minimap::MinimapMarker>().colour = {1, 0, 0, 1};
    GameObject& far = GameObject::create("far");
    far.transform().setPosition({0, 0, 80});
    far.addComponent<minimap::MinimapMarker>().colour = {1, 0, 0, 1};
  });
  world.frame();
  ASSERT_EQ(view->shown(), 3);
  const auto& blips = view->blipObjects();
  // In listing order: the player in the middle, the enemy 20 px right and 10 px up of it.
  const glm::vec2 centre = UiWorld::centre(*blips[0]);
  EXPECT_EQ(UiWorld::centre(*blips[1]) - centre, glm::vec2(20, 10));
  EXPECT_FLOAT_EQ(blips[1]->getComponent<Image>()->color().a, 1.0f);
  // Beyond the range: on the rim, dimmed.
  EXPECT_EQ(UiWorld::centre(*blips[2]) - centre, glm::vec2(0, 100));
  EXPECT_LT(blips[2]->getComponent<Image>()->color().a, 1.0f);
  EXPECT_FALSE(blips[1]->getComponent<Image>()->raycastTarget()) << "the radar keeps its taps";

  minimap::removeItem(*enemy, true);
  world.frame();
  EXPECT_EQ(view->shown(), 2);
  int active = 0;
  for (const auto& b : blips) active += b->activeSelf() ? 1 : 0;
  EXPECT_EQ(active, 2);
}

TEST(MinimapView, ObjectivesWearIconsOfTheirOwnAndWallsAreDotsUnderTheMarkers) {
  using minimap::MarkerKind;
  testing_support::UiWorld world;
  minimap::MinimapView* view = nullptr;
  GameObject* walls = nullptr;
  const MarkerKind kinds[] = {MarkerKind::Player, MarkerKind::Enemy, MarkerKind::Goal,
                              MarkerKind::Vehicle, MarkerKind::PlantingPoint};
  world.loadScene("radar", [&] {
    GameObject& root = canvas("Canvas");
    GameObject& radar = image(root, "Radar", Anchor::Center, {0, 0}, {200, 200}, glm::vec4(0));
    auto& map = radar.addComponent<minimap::Minimap>();
    map.range = 50.0f;
    map.size = 200.0f;
    view = &radar.addComponent<minimap::MinimapView>();
    float x = 0.0f;
    for (MarkerKind kind : kinds) {
      GameObject& o = GameObject::create("marked");
      o.transform().setPosition({x, 0, 0});
      o.addComponent<minimap::MinimapMarker>().kind = kind;
      x += 5.0f;
    }
    // A room 3 cells square, 2 units a cell, round the player: its four walls 6 units long.
    std::vector<minimap::Cell> cells(25, minimap::Cell::Solid);
    for (int y = 1; y <= 3; ++y)
      for (int c = 1; c <= 3; ++c) cells[y * 5 + c] = minimap::Cell::Open;
    walls = &GameObject::create("walls");
    walls->addComponent<minimap::MinimapWalls>().build(cells, 5, 5, 2.0f, {-5.0f, -5.0f});
  });
  world.frame();
  ASSERT_EQ(view->shown(), 5);
  const auto& blips = view->blipObjects();
  const engine::Sprite* icons[5];
  for (int i = 0; i < 5; ++i) icons[i] = &blips[i]->getComponent<Image>()->sprite();
  EXPECT_FALSE(*icons[0]) << "the player is a plain dot";
  EXPECT_FALSE(*icons[1]) << "so is an enemy";
  for (int i = 2; i < 5; ++i) {
    EXPECT_TRUE(*icons[i]);
    EXPECT_TRUE(icons[i]->hasPixels());
    EXPECT_EQ(*icons[i], minimap::MinimapView::icon(kinds[i]));
    for (int j = 2; j < i; ++j) EXPECT_FALSE(*icons[i] == *icons[j]) << "each its own icon";
  }
  EXPECT_GT(blips[2]->getComponent<RectTransform>()->size().x,
            blips[1]->getComponent<RectTransform>()->size().x)
      << "an icon is larger than a dot";

  // 4 walls of 12 pixels, a dot every 4 pixels: 4 dots each. Drawn before (under) the markers.
  EXPECT_EQ(view->wallDotsShown(), 16);
  const GameObject& layer = *view->gameObject().children().front();
  EXPECT_EQ(layer.name(), "Walls");
  // The first along the south wall: its west end, 3 units west and south of the player.
  EXPECT_EQ(testing_support::UiWorld::centre(*layer.children().front()) -
                testing_support::UiWorld::centre(view->gameObject()),
            glm::vec2(-6, -6));
  walls->setActive(false);
  world.frame();
  EXPECT_EQ(view->wallDotsShown(), 0);
}

}  // namespace
