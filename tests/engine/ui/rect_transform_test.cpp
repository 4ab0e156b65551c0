// Rectangles: anchors and pivots in the parent, stretching, children following their parent, and
// the re-apply when the screen size changes.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"
#include "tests/support/ui_world.h"

using namespace engine;
using namespace engine::ui::layout;
using testing_support::UiWorld;

namespace {

EngineConfig screen(int w, int h) {
  EngineConfig c;
  c.screenWidth = w;
  c.screenHeight = h;
  return c;
}

Rect rectOf(const GameObject& go) {
  return go.getComponent<RectTransform>()->screenRect();
}

TEST(Layout, EachAnchorPlacesTheMatchingCornerOfTheRect) {
  struct Case {
    Anchor anchor;
    glm::vec2 expectedMin;  // for pos {10, -20} and size {100, 50} on a 1000x500 screen
  };
  const std::vector<Case> cases = {
      {Anchor::TopLeft, {10, 430}},      {Anchor::Top, {460, 430}},
      {Anchor::TopRight, {910, 430}},    {Anchor::Left, {10, 205}},
      {Anchor::Center, {460, 205}},      {Anchor::Right, {910, 205}},
      {Anchor::BottomLeft, {10, -20}},   {Anchor::Bottom, {460, -20}},
      {Anchor::BottomRight, {910, -20}},
  };
  UiWorld w(screen(1000, 500));
  GameObject& root = canvas("Canvas");
  EXPECT_EQ(rectOf(root), (Rect{{0, 0}, {1000, 500}}));
  for (const Case& c : cases) {
    GameObject& go = group(root, "g", c.anchor, {10, -20}, {100, 50});
    EXPECT_EQ(rectOf(go), (Rect{c.expectedMin, {100, 50}})) << static_cast<int>(c.anchor);
  }
  // Stretch: size is added to the parent's size; pos moves the centre.
  GameObject& inset = group(root, "inset", Anchor::Stretch, {0, 0}, {-40, -40});
  EXPECT_EQ(rectOf(inset), (Rect{{20, 20}, {960, 460}}));
  GameObject& shifted = group(root, "shifted", Anchor::Stretch, {10, 5}, {0, 0});
  EXPECT_EQ(rectOf(shifted), (Rect{{10, 5}, {1000, 500}}));
}

TEST(RectTransform, WorldPositionIsThePivotAndChildrenLayOutInTheirParent) {
  UiWorld w(screen(1000, 500));
  GameObject& root = canvas("Canvas");
  GameObject& pn = panel(root, "pn", Anchor::BottomLeft, {100, 100}, {400, 200});
  GameObject& corner = group(pn, "corner", Anchor::TopRight, {-10, -10}, {50, 50});
  GameObject& fill = group(pn, "fill", Anchor::Stretch, {0, 0}, {-20, -20});
  EXPECT_EQ(pn.transform().position(), glm::vec3(100, 100, 0));  // pivot bottom-left
  EXPECT_EQ(rectOf(corner), (Rect{{440, 240}, {50, 50}}));
  EXPECT_EQ(rectOf(fill), (Rect{{110, 110}, {380, 180}}));

  // Setters apply at once, to the children too.
  RectTransform& rt = *pn.getComponent<RectTransform>();
  rt.setAnchoredPosition({0, 0});
  EXPECT_EQ(rectOf(corner), (Rect{{340, 140}, {50, 50}}));
  rt.setSizeDelta({200, 100});
  EXPECT_EQ(rectOf(corner), (Rect{{140, 40}, {50, 50}}));
  EXPECT_EQ(rectOf(fill), (Rect{{10, 10}, {180, 80}}));
  rt.setPivot({0.5f, 0.5f});
  EXPECT_EQ(pn.transform().position(), glm::vec3(0, 0, 0));
  EXPECT_EQ(rectOf(pn), (Rect{{-100, -50}, {200, 100}}));

  // Moving the object directly (a dragged control) carries its children with it.
  pn.transform().setPosition({500, 250, 0});
  EXPECT_EQ(rectOf(pn), (Rect{{400, 200}, {200, 100}}));
  EXPECT_EQ(rectOf(corner), (Rect{{540, 240}, {50, 50}}));

  // setSize on a stretched rect: the size wanted, whatever the parent.
  fill.getComponent<RectTransform>()->setSize({100, 60});
  EXPECT_EQ(rectOf(fill).size, glm::vec2(100, 60));
}

TEST(RectTransform, AScreenSizeChangeReappliesEveryTreeTopDown) {
  UiWorld w(screen(1280, 720));
  GameObject *hud = nullptr, *fire = nullptr, *dragged = nullptr, *hidden = nullptr, *bar = nullptr;
  w.loadScene("ui", [&] {
    GameObject& root = canvas("Canvas");
    hud = &group(root, "hud", Anchor::Stretch, {0, 0}, {0, 0});
    fire = &button(*hud, "fire", Anchor::BottomRight, {-40, 40}, {120, 120}, "");
    bar = &image(*hud, "bar", Anchor::Top, {0, -10}, {600, 20}, glm::vec4(1));
    dragged = &button(*hud, "jump", Anchor::BottomRight, {-200, 40}, {100, 100}, "");
    GameObject& menu = panel(root, "menu", Anchor::Stretch, {0, 0}, {-100, -100});
    hidden = &button(menu, "close", Anchor::TopRight, {-10, -10}, {60, 60}, "");
    menu.setActive(false);
  });
  dragged->transform().setPosition({300, 300, 0});
  w.frame();
  EXPECT_EQ(rectOf(*fire), (Rect{{1120, 40}, {120, 120}}));
  EXPECT_EQ(dragged->transform().position(), glm::vec3(300, 300, 0));  // kept: no re-apply yet

  w.engine().setScreenSize(1920, 1080);
  EXPECT_EQ(rectOf(*fire).min, glm::vec2(1120, 40));  // applied at the next input phase
  w.frame();
  EXPECT_EQ(rectOf(*hud), (Rect{{0, 0}, {1920, 1080}}));
  EXPECT_EQ(rectOf(*fire), (Rect{{1760, 40}, {120, 120}}));
  EXPECT_EQ(rectOf(*bar), (Rect{{660, 1050}, {600, 20}}));
  EXPECT_EQ(rectOf(*dragged), (Rect{{1620, 40}, {100, 100}}));  // back to its anchor
  EXPECT_EQ(rectOf(*hidden), (Rect{{1800, 960}, {60, 60}}));    // hidden trees too
  // Hit-testing sees the new layout in the same frame.
  EXPECT_EQ(w.events().elementAt({1800, 100}), fire);

  // A banner's strips: every tree lays out inside what they leave, until they are given back.
  w.engine().setBannerStrips(90, 30);
  w.frame();
  EXPECT_EQ(rectOf(*hud), (Rect{{0, 30}, {1920, 960}}));
  EXPECT_EQ(rectOf(*bar), (Rect{{660, 960}, {600, 20}}));
  EXPECT_EQ(rectOf(*fire), (Rect{{1760, 70}, {120, 120}}));
  EXPECT_EQ(rectOf(*hidden), (Rect{{1800, 870}, {60, 60}}));
  w.engine().setBannerStrips(0, 0);
  w.frame();
  EXPECT_EQ(rectOf(*hud), (Rect{{0, 0}, {1920, 1080}}));
}

TEST(Image, FillAmountIsClampedToZeroOne) {
  UiWorld w;
  Image& img = GameObject::create("bar").addComponent<Image>();
  const std::vector<std::pair<float, float>> cases = {
      {0.5f, 0.5f},
      {-0.1f, 0.0f},
      {1.5f, 1.0f},
      {1.0f, 1.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f},
      {std::numeric_limits<float>::infinity(), 1.0f}};
  for (auto [in, out] : cases) {
    img.setFillAmount(in);
    EXPECT_EQ(img.fillAmount(), out) << in;
  }
}

TEST(Sprite, CopiesShareThePictureAndBadPixelsAreReplaced) {
  UiWorld w;
  const Sprite lock = Sprite::named("lock");
  const Sprite copy = lock;
  EXPECT_EQ(copy, lock);
  EXPECT_FALSE(Sprite::named("lock") == lock);  // a different picture of the same name
  EXPECT_FALSE(Sprite());

  const Sprite cover = Sprite::generated("cover7", 2, 2, std::vector<std::uint8_t>(16, 200));
  EXPECT_TRUE(cover.hasPixels());
  EXPECT_EQ(cover.pixels().size(), 16u);

  const Sprite bad = Sprite::generated("broken", 4, 4, std::vector<std::uint8_t>(10, 255));
  EXPECT_EQ(bad.pixels(), std::vector<std::uint8_t>(64, 0));
  EXPECT_EQ(w.log().count("UI: [broken] sprite pixels: 10 bytes for 4x4 RGBA; using transparent "
                          "pixels"),
            1);
}

}  // namespace
