// Every scene drawn in a real window and read back: not blank, the main menu's buttons where
// their rectangles say (also on a smaller window, where the UI is scaled), a level's floor and
// walls in view of the player's camera.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "tests/window/window_fixture.h"

namespace {

using testing_support::Capture;
using testing_support::WindowWorld;

bool near(glm::vec3 a, glm::vec3 b, float tolerance) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(tolerance)));
}

// Share of the picture taken by its most common colour (quantised), and how many colours it has.
struct ColourStats {
  float dominantShare = 1.0f;
  std::size_t colours = 0;
};
ColourStats stats(const Capture& c) {
  std::map<int, int> counts;
  for (std::size_t i = 0; i + 3 < c.rgba.size(); i += 4)
    ++counts[(c.rgba[i] >> 3) << 10 | (c.rgba[i + 1] >> 3) << 5 | (c.rgba[i + 2] >> 3)];
  int most = 0;
  for (const auto& [k, n] : counts) most = std::max(most, n);
  return {static_cast<float>(most) / static_cast<float>(c.width * c.height), counts.size()};
}

struct SceneCase {
  const char* scene;
  double seconds;  // settle time after the load
};

class EverySceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(EverySceneTest, DrawsAPictureThatIsNotBlank) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.load(GetParam().scene);
  w.seconds(GetParam().seconds);
  const Capture c = w.capture();
  ASSERT_EQ(c.width, 1280);
  ASSERT_EQ(c.height, 720);
  const ColourStats s = stats(c);
  // A flat backdrop alone, or a failed draw, would be one colour almost everywhere.
  EXPECT_LT(s.dominantShare, 0.97f) << GetParam().scene;
  EXPECT_GT(s.colours, 12u) << GetParam().scene;
}

INSTANTIATE_TEST_SUITE_P(Scenes, EverySceneTest,
                         ::testing::Values(SceneCase{"Splash", 0.2}, SceneCase{"MainMenu", 0.5},
                                           SceneCase{"LevelSelection", 0.5},
                                           SceneCase{"LoadingScene", 0.5},
                                           SceneCase{"GamePlay", 1.0}),
                         [](const auto& p) { return std::string(p.param.scene); });

// Every shown button of the main menu is drawn in its own colour inside its rectangle, and the
// colour stops at its edge.
void expectMenuButtonsInPlace(WindowWorld& w) {
  w.load("MainMenu");
  w.seconds(0.5);
  const Capture c = w.capture();
  int checked = 0;
  w.engine().forEachComponent([&](engine::Component& comp) {
    auto* b = dynamic_cast<engine::Button*>(&comp);
    if (!b || !b->gameObject().activeInHierarchy()) return;
    const auto* img = b->gameObject().getComponent<engine::Image>();
    const auto* rt = b->gameObject().getComponent<engine::RectTransform>();
    if (!img || !rt || img->color().a < 1.0f) return;
    const engine::Rect r = rt->screenRect();
    const glm::vec3 colour{img->color()};
    // Above the caption, in the middle: the button's face.
    const glm::vec2 inside{r.center().x, r.max().y - 7.0f};
    EXPECT_TRUE(near(c.at(inside), colour, 0.05f))
        << b->gameObject().path() << " at " << inside.x << "," << inside.y;
    const glm::vec2 outside{r.center().x, r.max().y + 5.0f};
    if (outside.y < static_cast<float>(w.engine().screenHeight())) {
      EXPECT_FALSE(near(c.at(outside), colour, 0.05f)) << b->gameObject().path() << " spills over";
    }
    ++checked;
  });
  EXPECT_GE(checked, 5);
}

TEST(MainMenuCapture, ButtonsAreWhereTheirRectanglesAre) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  expectMenuButtonsInPlace(w);
}

TEST(MainMenuCapture, AHalfSizeWindowShowsTheSameLayoutScaled) {
  WindowWorld w(640, 360);
  VM_REQUIRE_WINDOW(w);
  EXPECT_EQ(w.engine().screenWidth(), 1280);
  EXPECT_EQ(w.engine().screenHeight(), 720);
  expectMenuButtonsInPlace(w);
}

TEST(MainMenuCapture, AWideWindowWidensTheScreenAndAnchorsFollow) {
  WindowWorld w(1600, 720);
  VM_REQUIRE_WINDOW(w);
  EXPECT_EQ(w.engine().screenWidth(), 1600);
  expectMenuButtonsInPlace(w);
}

// The play scene with its UI switched off and the level painted in test colours: the floor red,
// walls and pillars green. Lighting and fog change brightness, not which channel leads.
TEST(GamePlayCapture, FloorAndWallsAreInView) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.load("GamePlay");
  w.seconds(1.0);
  int floors = 0, walls = 0;
  w.engine().forEachComponent([&](engine::Component& comp) {
    auto* r = dynamic_cast<engine::MeshRenderer*>(&comp);
    if (!r || !r->gameObject().activeInHierarchy()) return;
    const std::string& n = r->gameObject().name();
    if (n == "Floor") {
      r->color = {0.9f, 0.05f, 0.05f, 1.0f};
      ++floors;
    } else if (n == "Wall" || n == "Pillar") {
      r->color = {0.05f, 0.9f, 0.05f, 1.0f};
      ++walls;
    }
  });
  ASSERT_EQ(floors, 1) << "one level shown";
  ASSERT_GT(walls, 0);
  for (const engine::Ref<engine::Canvas>& c : engine::Canvas::enabledCanvases())
    if (c) c->gameObject().setActive(false);
  const Capture c = w.capture();
  int red = 0, green = 0;
  for (int y = 0; y < c.height; y += 4)
    for (int x = 0; x < c.width; x += 4) {
      const glm::vec3 p = c.pixel(x, y);
      if (p.r > 0.25f && p.r > 2.0f * std::max(p.g, p.b)) ++red;
      if (p.g > 0.25f && p.g > 2.0f * std::max(p.r, p.b)) ++green;
    }
  const int samples = (c.width / 4) * (c.height / 4);
  EXPECT_GT(red, samples / 20) << "floor hardly in view";
  EXPECT_GT(green, samples / 20) << "walls hardly in view";
  // Straight down the middle at the bottom: the floor at the player's feet.
  const glm::vec3 feet = c.pixel(c.width / 2, c.height - 4);
  EXPECT_GT(feet.r, 2.0f * std::max(feet.g, feet.b)) << "bottom centre is not the floor";
  EXPECT_GT(w.renderer().scene().drawnLastFrame(), walls / 4);
}

}  // namespace
