// The radar's markers: positions relative to the player (turned with the player, clamped to the
// rim out of range), and removal at once or after a fade.
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "kits/minimap/minimap.h"
#include "kits/minimap/minimap_marker.h"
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

}  // namespace
