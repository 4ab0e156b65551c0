// The UI pass drawn for real: fills by method and origin, text alignment, a pressed button's
// darker face, and a full-screen ad that takes the taps and closes from its button.
#include <string>

#include "app/window_ads.h"
#include "engine/core/game_object.h"
#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/play/game_manager.h"
#include "kits/adsim/ad_sim_system.h"
#include "tests/window/window_fixture.h"

namespace {

using namespace engine::ui::layout;
using engine::FillMethod;
using engine::FillOrigin;
using testing_support::Capture;
using testing_support::WindowWorld;

constexpr glm::vec3 kBackdrop{0.1f, 0.1f, 0.1f};
constexpr glm::vec3 kInk{0.9f, 0.2f, 0.1f};

bool near(glm::vec3 a, glm::vec3 b) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec3(0.04f)));
}

// A 400x400 image in the middle of a 1280x720 screen, over a plain backdrop.
engine::Image& fillScene(WindowWorld& w) {
  w.engine().registerScene("FillTest", [] {
    engine::GameObject& root = canvas("C");
    // Not screen-filling, so it is drawn flat (backdrops get a gradient).
    panel(root, "Back", Anchor::Center, {0, 0}, {1200, 680}, glm::vec4(kBackdrop, 1.0f));
    image(root, "Bar", Anchor::Center, {0, 0}, {400, 400}, glm::vec4(kInk, 1.0f));
  });
  w.load("FillTest");
  return *engine::GameObject::find("Bar")->getComponent<engine::Image>();
}

struct FillCase {
  const char* name;
  FillMethod method;
  FillOrigin origin;
  float amount;
  glm::vec2 filled;  // offsets from the image's centre
  glm::vec2 empty;
};

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, DrawsOnlyTheFilledPart) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  engine::Image& bar = fillScene(w);
  const FillCase& f = GetParam();
  bar.setFillMethod(f.method);
  bar.setFillOrigin(f.origin);
  bar.setFillAmount(f.amount);
  const Capture c = w.capture();
  const glm::vec2 centre{640, 360};
  if (f.amount > 0.0f) {
    EXPECT_TRUE(near(c.at(centre + f.filled), kInk)) << "filled part missing";
  }
  EXPECT_TRUE(near(c.at(centre + f.empty), kBackdrop)) << "empty part drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FillTest,
    ::testing::Values(
        FillCase{"HorizontalFromLeft",
                 FillMethod::Horizontal,
                 FillOrigin::Left,
                 0.3f,
                 {-150, 0},
                 {50, 0}},
        FillCase{"HorizontalFromRight",
                 FillMethod::Horizontal,
                 FillOrigin::Right,
                 0.3f,
                 {150, 0},
                 {-50, 0}},
        FillCase{"VerticalFromBottom",
                 FillMethod::Vertical,
                 FillOrigin::Bottom,
                 0.25f,
                 {0, -160},
                 {0, 0}},
        FillCase{"VerticalFromTop", FillMethod::Vertical, FillOrigin::Top, 0.25f, {0, 160}, {0, 0}},
        // Clockwise from the top: a quarter covers the upper right, not the upper left.
        FillCase{"RadialQuarterFromTop",
                 FillMethod::Radial360,
                 FillOrigin::Top,
                 0.25f,
                 {100, 100},
                 {-100, 100}},
        FillCase{"RadialHalfFromLeft",
                 FillMethod::Radial360,
                 FillOrigin::Left,
                 0.5f,
                 {-100, 100},
                 {100, -100}},
        FillCase{"RadialAlmostFullReachesCorners",
                 FillMethod::Radial360,
                 FillOrigin::Top,
                 0.95f,
                 {190, -190},
                 {-5, 190}},
        FillCase{"EmptyDrawsNothing",
                 FillMethod::Horizontal,
                 FillOrigin::Left,
                 0.0f,
                 {-195, 0},
                 {-195, 0}}),
    [](const auto& p) { return std::string(p.param.name); });

// Where the ink of a label lies across its box, for each horizontal alignment.
TEST(TextCapture, AlignmentPlacesTheInk) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.engine().registerScene("TextTest", [] {
    engine::GameObject& root = canvas("C");
    // Not screen-filling, so it is drawn flat (backdrops get a gradient).
    panel(root, "Back", Anchor::Center, {0, 0}, {1200, 680}, glm::vec4(kBackdrop, 1.0f));
    engine::GameObject& l = label(root, "Label", Anchor::Center, {0, 0}, {900, 80}, "Ready", 48);
    l.getComponent<engine::Text>()->setColor(glm::vec4(kInk, 1.0f));
  });
  w.load("TextTest");
  auto* text = engine::GameObject::find("Label")->getComponent<engine::Text>();
  struct Case {
    engine::TextAlignment alignment;
    float minX, maxX;  // UI units the ink's centre must fall in
  };
  const Case cases[] = {{engine::TextAlignment::Left, 190, 340},
                        {engine::TextAlignment::Center, 560, 720},
                        {engine::TextAlignment::Right, 940, 1090}};
  for (const Case& k : cases) {
    text->setAlignment(k.alignment);
    const Capture c = w.capture();
    double sum = 0;
    int ink = 0;
    for (int y = 300; y < 420; ++y)
      for (int x = 0; x < c.width; ++x)
        if (near(c.pixel(x, y), kInk)) {
          sum += x;
          ++ink;
        }
    ASSERT_GT(ink, 300) << "no text drawn";
    const double centre = sum / ink;
    EXPECT_GE(centre, k.minX) << static_cast<int>(k.alignment);
    EXPECT_LE(centre, k.maxX) << static_cast<int>(k.alignment);
  }
}

// White text on a white backdrop (a label over snow) still reads: its letters are outlined in
// dark, and a pale button on it keeps a dark rim round its face.
TEST(TextCapture, LightTextAndPaleButtonsReadOnABrightBackground) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  constexpr glm::vec4 kSnow{0.95f, 0.95f, 0.97f, 1.0f};
  w.engine().registerScene("SnowTest", [&] {
    engine::GameObject& root = canvas("C");
    panel(root, "Back", Anchor::Center, {0, 0}, {1200, 680}, kSnow);
    label(root, "Label", Anchor::Center, {0, 150}, {900, 80}, "Ready", 48)
        .getComponent<engine::Text>()
        ->setColor(glm::vec4(1.0f));
    button(root, "Go", Anchor::Center, {0, -100}, {300, 120}, "", glm::vec4(0.9f, 0.9f, 0.9f, 1));
  });
  w.load("SnowTest");
  const Capture c = w.capture();
  const auto dark = [](glm::vec3 p) { return glm::dot(p, glm::vec3(0.3f, 0.59f, 0.11f)) < 0.5f; };
  int outlined = 0;
  for (int y = 170; y < 250; ++y)  // the label's band, counted from the top
    for (int x = 500; x < 780; ++x) outlined += dark(c.pixel(x, y)) ? 1 : 0;
  EXPECT_GT(outlined, 200) << "white text on snow has no dark outline";
  // Just outside the button's face on its left and right: the rim.
  EXPECT_TRUE(dark(c.at({488.5f, 260.0f}))) << "no rim at the left edge";
  EXPECT_TRUE(dark(c.at({791.5f, 260.0f}))) << "no rim at the right edge";
  EXPECT_FALSE(dark(c.at({640.0f, 260.0f})));  // the face itself stays pale
}

// An opaque backdrop over the whole screen hides every layer under it (they are not even drawn),
// a translucent one lets them through, and square edges that fall between pixels stay soft.
TEST(LayerCapture, AnOpaqueBackdropHidesWhatLiesUnderItAndATranslucentOneDoesNot) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  engine::Image* cover = nullptr;
  w.engine().registerScene("LayerTest", [&] {
    engine::GameObject& under = canvas("Under", 0);
    image(under, "Hidden", Anchor::Center, {0, 0}, {400, 400}, glm::vec4(kInk, 1.0f));
    label(under, "HiddenText", Anchor::Center, {0, 0}, {400, 80}, "Behind", 40);
    engine::GameObject& over = canvas("Over", 1);
    cover = image(over, "Cover", Anchor::Center, {0, 0}, {1280, 720}, glm::vec4(kBackdrop, 1.0f))
                .getComponent<engine::Image>();
    // A full-height strip (square-cornered) half a pixel off the grid: drawn with coverage, so
    // its edge column is a blend.
    image(over, "Soft", Anchor::BottomLeft, {100.5f, 0.0f}, {50, 720}, glm::vec4(1.0f));
  });
  w.load("LayerTest");
  Capture c = w.capture();
  EXPECT_FALSE(near(c.at({640, 360}), kInk)) << "a layer under the opaque backdrop shows";
  EXPECT_EQ(w.renderer().painter().drawCalls(), 2u) << "the hidden layers were still drawn";
  EXPECT_TRUE(w.renderer().painter().coversScreen());
  const glm::vec3 edge = c.pixel(100, c.height - 1 - 120);
  EXPECT_GT(edge.r, 0.2f);
  EXPECT_LT(edge.r, 0.8f) << "an edge between pixels is drawn hard";
  EXPECT_TRUE(near(c.pixel(101, c.height - 1 - 120), glm::vec3(1.0f)));
  // The same screen again is kept as a picture, then copied from it, pixel for pixel; a change is
  // drawn.
  w.capture();
  const Capture still = w.capture();
  EXPECT_TRUE(w.renderer().painter().reusedLastFrame());
  EXPECT_EQ(still.rgba, c.rgba);
  cover->setColor(glm::vec4(kInk, 1.0f));
  EXPECT_GT(w.capture().at({640, 360}).r, 0.5f) << "a changed screen showed the kept picture";
  EXPECT_FALSE(w.renderer().painter().reusedLastFrame());

  cover->setColor(glm::vec4(kBackdrop, 0.5f));
  c = w.capture();
  EXPECT_FALSE(w.renderer().painter().coversScreen());
  const glm::vec3 through = c.at({500, 360});
  EXPECT_TRUE(near(through, glm::mix(kInk, kBackdrop, 0.5f)))
      << through.r << " " << through.g << " " << through.b;
}

// A still screen is presented until it is kept as a picture, then not again; what the drawable
// holds is still that screen, and the first change is presented at once.
TEST(LayerCapture, AStillScreenIsNotPresentedAgainUntilItChanges) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  engine::Image* cover = nullptr;
  w.engine().registerScene("StillTest", [&] {
    engine::GameObject& root = canvas("C");
    cover = image(root, "Cover", Anchor::Center, {0, 0}, {1280, 720}, glm::vec4(kBackdrop, 1.0f))
                .getComponent<engine::Image>();
    label(root, "Title", Anchor::Center, {0, 0}, {600, 80}, "Still", 40);
  });
  w.load("StillTest");
  int presented = 0;
  for (int i = 0; i < 20; ++i) presented += w.host().step(1.0f / 60.0f) ? 1 : 0;
  EXPECT_LE(presented, 3) << "a still screen was presented every frame";
  EXPECT_TRUE(near(w.capture().at({100, 360}), kBackdrop * 1.125f));
  cover->setColor(glm::vec4(kInk, 1.0f));
  EXPECT_TRUE(w.host().step(1.0f / 60.0f)) << "a changed screen was not presented";
  EXPECT_GT(w.capture().at({100, 360}).r, 0.5f);
}

// A screen that changed in one place is drawn again only there, straight onto the drawable when
// it still holds the screen before (stepped frames, presented) or into the kept picture (frames
// drawn and read back without a present); either way it is the screen a whole redraw makes,
// pixel for pixel.
TEST(LayerCapture, AScreenChangedInOnePlaceIsDrawnAgainOnlyThereAndLooksTheSame) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  engine::Image* bar = nullptr;
  engine::Text* title = nullptr;
  w.engine().registerScene("PartTest", [&] {
    engine::GameObject& root = canvas("C");
    image(root, "Cover", Anchor::Center, {0, 0}, {1280, 720}, glm::vec4(kBackdrop, 1.0f));
    panel(root, "Card", Anchor::Center, {0, 0}, {700, 400}, {0.3f, 0.4f, 0.5f, 0.8f});
    bar = image(root, "Bar", Anchor::Center, {-100, 0}, {120, 60}, glm::vec4(kInk, 1.0f))
              .getComponent<engine::Image>();
    title = label(root, "Title", Anchor::Center, {0, 120}, {600, 80}, "Part", 40)
                .getComponent<engine::Text>();
  });
  w.load("PartTest");
  const engine::UiPainter& painter = w.renderer().painter();
  const glm::vec4 colours[2] = {{0.2f, 0.9f, 0.3f, 1.0f}, {0.9f, 0.9f, 0.2f, 1.0f}};
  for (const bool presented : {true, false}) {
    SCOPED_TRACE(presented ? "stepped and presented" : "drawn and read back");
    if (!presented) {
      // As where presents do not keep the drawable: through the kept picture, made first.
      w.renderer().painter().presentKeeps(false);
      w.capture();
    }
    for (const glm::vec4& colour : colours) {
      bar->setColor(colour);
      Capture part;
      if (presented) {
        w.frames(1);
        part = w.shown();
      } else {
        part = w.capture();
      }
      EXPECT_FALSE(painter.reusedLastFrame());
      EXPECT_GT(painter.redrawnShare(), 0.0f);
      EXPECT_LT(painter.redrawnShare(), 0.1f) << "the whole screen was drawn for one bar";
      // A new title (other quads) and the old one back: both are drawn whole.
      title->setText("Whole");
      w.capture();
      title->setText("Part");
      const Capture whole = w.capture();
      EXPECT_EQ(painter.redrawnShare(), 1.0f);
      EXPECT_TRUE(near(whole.at({540, 360}), glm::vec3(colour)));
      EXPECT_TRUE(part.rgba == whole.rgba) << "a screen drawn in part differs from it drawn whole";
    }
  }
}

TEST(ButtonCapture, APressedButtonIsDrawnDarker) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.engine().registerScene("ButtonTest", [] {
    engine::GameObject& root = canvas("C");
    button(root, "Go", Anchor::Center, {0, 0}, {300, 120}, "", glm::vec4(kInk, 1.0f));
  });
  w.load("ButtonTest");
  const glm::vec2 face{560, 360};
  const float normal = w.capture().at(face).r;
  engine::InputSystem::active()->queueMouseButton(0, true, 640, 360);
  w.frames(1);
  const float pressed = w.capture().at(face).r;
  engine::InputSystem::active()->queueMouseButton(0, false, 640, 360);
  w.frames(1);
  const float released = w.capture().at(face).r;
  EXPECT_NEAR(normal, kInk.r, 0.05f);
  EXPECT_LT(pressed, normal - 0.1f);
  EXPECT_NEAR(released, normal, 0.05f);
}

}  // namespace

namespace {

// A full-screen ad covers the game and takes every tap; only a tap released on its close button
// ends it.
TEST(AdOverlayCapture, TheAdTakesTapsAndClosesFromItsButton) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  fillScene(w);
  adsim::AdSimSystem* ads = adsim::AdSimSystem::find();
  ASSERT_NE(ads, nullptr);
  adsim::AdSimSystem::FullScreenAd ad;
  ad.state.format = adsim::AdFormat::Interstitial;
  ad.state.length = 5.0;
  bool closed = false;
  ad.onClosed = [&](bool) { closed = true; };
  ASSERT_TRUE(ads->beginFullScreen(std::move(ad)));
  const glm::vec2 screen{1280, 720};
  const glm::vec2 closeAt = app::WindowAds::closeButton(screen).center();
  // The game's picture is covered.
  EXPECT_FALSE(near(w.capture().at({640, 360}), kInk));
  EXPECT_TRUE(app::WindowAds::consume({640, 360}, engine::PointerAction::Down));
  EXPECT_TRUE(app::WindowAds::consume({640, 360}, engine::PointerAction::Up));
  EXPECT_TRUE(ads->fullScreenAdShowing());
  EXPECT_TRUE(app::WindowAds::consume(closeAt, engine::PointerAction::Down));
  EXPECT_TRUE(app::WindowAds::consume(closeAt, engine::PointerAction::Up));
  EXPECT_FALSE(ads->fullScreenAdShowing());
  w.frames(2);
  EXPECT_TRUE(closed);
  // Gone: taps reach the game again and the picture is back.
  EXPECT_FALSE(app::WindowAds::consume({640, 360}, engine::PointerAction::Down));
  EXPECT_TRUE(near(w.capture().at({640, 360}), kInk));
}

}  // namespace

namespace {

// The whole way of a click: an SDL event in window coordinates, the window's event pump, the
// input system, the UI event system, the button.
TEST(WindowEvents, ARealMouseClickReachesTheButton) {
  WindowWorld w(640, 360);  // half size: window pixels are two UI units each
  VM_REQUIRE_WINDOW(w);
  w.engine().registerScene("ClickTest", [] {
    engine::GameObject& root = canvas("C");
    button(root, "Go", Anchor::BottomLeft, {100, 100}, {200, 100}, "Go");
  });
  w.load("ClickTest");
  int clicks = 0;
  engine::GameObject::find("Go")->getComponent<engine::Button>()->onClick.add([&] { ++clicks; });
  // The button's centre (200, 150) in UI units is (100, 360 - 75) in the window.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 100;
    e.button.y = 285;
    SDL_PushEvent(&e);
    w.host().pumpEvents(true);
    w.host().step(1.0f / 60.0f);
  }
  EXPECT_EQ(clicks, 1);
  // A press outside it clicks nothing.
  for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 300;
    e.button.y = 100;
    SDL_PushEvent(&e);
    w.host().pumpEvents(true);
    w.host().step(1.0f / 60.0f);
  }
  EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

// Resizing the window re-lays the UI: the engine's screen follows the new drawable, scaled to the
// reference height, and what is anchored to an edge stays at it.
TEST(WindowEvents, AResizedWindowResizesTheScreenAndTheLayoutFollows) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  w.engine().registerScene("ResizeTest", [] {
    engine::GameObject& root = canvas("C");
    panel(root, "Corner", Anchor::TopRight, {-20, -20}, {100, 50});
  });
  w.load("ResizeTest");
  struct Case {
    int width, height;
    glm::ivec2 screen;
  };
  for (const Case& k : {Case{1920, 1080, {1280, 720}}, Case{1600, 720, {1600, 720}},
                        Case{640, 720, {1280, 1440}}}) {
    SDL_SetWindowSize(w.host().sdlWindow(), k.width, k.height);
    for (int i = 0; i < 20 && w.renderer().drawableSize() != glm::ivec2(k.width, k.height); ++i) {
      SDL_Delay(10);
      w.frames(1);
    }
    w.frames(1);
    ASSERT_EQ(w.renderer().drawableSize(), glm::ivec2(k.width, k.height));
    EXPECT_EQ(glm::ivec2(w.engine().screenWidth(), w.engine().screenHeight()), k.screen);
    const engine::Rect r =
        engine::GameObject::find("Corner")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_EQ(r.max(), glm::vec2(k.screen) - glm::vec2(20.0f)) << k.width << "x" << k.height;
  }
}

// Tab grabs the mouse for looking; a pause (or the end of the level) replaces the in-play controls
// with a panel of buttons, and the grab must end with them or those buttons cannot be clicked.
TEST(WindowEvents, ThePointerGrabEndsWhenTheInPlayControlsLeaveTheScreen) {
  WindowWorld w;
  VM_REQUIRE_WINDOW(w);
  // Other tests' windows on the same display take the focus now and then, and a focus loss lets
  // go of the pointer too: only the controls' coming and going may decide here.
  SDL_EventState(SDL_WINDOWEVENT, SDL_IGNORE);
  w.load("GamePlay");
  SDL_Event tab{};
  tab.type = SDL_KEYDOWN;
  tab.key.keysym.sym = SDLK_TAB;
  SDL_PushEvent(&tab);
  w.host().pumpEvents(true);
  w.host().step(1.0f / 60.0f);
  w.frames(3);
  ASSERT_TRUE(w.host().pointerCaptured()) << "the in-play controls are showing";

  auto* manager = engine::GameObject::find("GameManager")->getComponent<game::GameManager>();
  ASSERT_NE(manager, nullptr);
  manager->btn_pause();
  w.frames(1);
  EXPECT_FALSE(w.host().pointerCaptured());
  manager->btn_resume();
  w.frames(2);
  EXPECT_FALSE(w.host().pointerCaptured()) << "only Tab grabs the mouse again";
  SDL_EventState(SDL_WINDOWEVENT, SDL_ENABLE);
}

}  // namespace
