// The gamepad's half of the controls, through the real input phase: the sticks walk and look
// (with the look settings), the pad buttons of a scene's KeyMap hold their names, and the d-pad
// focus works a menu's buttons with A and B, stands aside during play until the d-pad calls it,
// and skips what a panel covers.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "kits/touch/key_map.h"
#include "kits/touch/touch_axes.h"
#include "kits/touch/touch_button.h"
#include "tests/support/ui_world.h"

using namespace engine;
using namespace engine::ui::layout;
using testing_support::UiWorld;

namespace {

// Counts the clicks of its button.
class Clicks : public Component {
  VM_COMPONENT(Clicks)
 public:
  static void methods(MethodTable<Clicks>& t) { t.add("Click", &Clicks::Click); }
  void Click() { ++count; }
  int count = 0;
};

Clicks& clickable(GameObject& parent, std::string name, glm::vec2 at, std::string_view caption) {
  GameObject& b = button(parent, std::move(name), Anchor::Center, at, {160, 80}, caption);
  auto& clicks = b.addComponent<Clicks>();
  onClick(b, clicks, "Click");
  return clicks;
}

void press(UiWorld& w, PadButton b) {
  w.input().queuePadButton(b, true);
  w.frame();
  w.input().queuePadButton(b, false);
  w.frame();
}

TEST(GamepadControls, TheLeftStickWalksPastItsDeadZone) {
  UiWorld w;
  touch::TouchAxes& axes = touch::installTouch(w.engine());
  struct Case {
    glm::vec2 stick;
    glm::vec2 walk;
  };
  const float dz = axes.padDeadZone;
  const Case cases[] = {
      {{0.1f, 0.1f}, {0.0f, 0.0f}},  // resting off centre, as worn sticks do
      {{1.0f, 0.0f}, {1.0f, 0.0f}},
      {{0.0f, -1.0f}, {0.0f, -1.0f}},
      {{(1.0f + dz) / 2.0f, 0.0f}, {0.5f, 0.0f}},  // half way between the dead zone and the rim
      {{1.0f, 1.0f}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
  };
  w.input().setPadConnected(true);
  for (const Case& c : cases) {
    w.input().queuePadAxis(PadAxis::LeftX, c.stick.x);
    w.input().queuePadAxis(PadAxis::LeftY, c.stick.y);
    w.frame();
    EXPECT_NEAR(Input::getAxis(touch::kHorizontal), c.walk.x, 1e-5f) << c.stick.x;
    EXPECT_NEAR(Input::getAxis(touch::kVertical), c.walk.y, 1e-5f) << c.stick.y;
  }
  // With a key held as well, the sum stays within -1..1.
  w.input().queueKey(KeyCode::D, true);
  w.frame();
  EXPECT_FLOAT_EQ(Input::getAxis(touch::kHorizontal), 1.0f);
}

TEST(GamepadControls, TheRightStickLooksWithTheLookSettings) {
  UiWorld w;
  touch::TouchAxes& axes = touch::installTouch(w.engine());
  const float dt = w.engine().config().frameDelta;
  const float full = axes.padLookSpeed * dt;  // one frame at full tilt
  w.input().setPadConnected(true);
  w.input().queuePadAxis(PadAxis::RightX, 1.0f);
  w.frame();
  EXPECT_NEAR(Input::getAxis(touch::kMouseX), full, 1e-5f);
  // Half the way past the dead zone turns a quarter as fast: fine aim near the centre.
  w.input().queuePadAxis(PadAxis::RightX, (1.0f + axes.padDeadZone) / 2.0f);
  w.frame();
  EXPECT_NEAR(Input::getAxis(touch::kMouseX), full * 0.25f, 1e-5f);

  w.input().queuePadAxis(PadAxis::RightX, 0.0f);
  w.input().queuePadAxis(PadAxis::RightY, 1.0f);
  axes.lookSensitivity = 2.0f;
  axes.aimLookSensitivity = 0.5f;
  w.frame();
  EXPECT_NEAR(Input::getAxis(touch::kMouseY), full * 2.0f, 1e-5f);
  axes.aiming = true;  // zoomed in: the aiming sensitivity instead
  axes.invertLook = true;
  w.frame();
  EXPECT_NEAR(Input::getAxis(touch::kMouseY), -full * 0.5f, 1e-5f);
}

TEST(GamepadControls, PadButtonsOfTheSceneHoldTheirNamesAndTriggersCountAsButtons) {
  UiWorld w;
  touch::installTouch(w.engine());
  touch::KeyMap* keys = nullptr;
  w.loadScene("pad", [&] {
    keys = &GameObject::create("Hud").addComponent<touch::KeyMap>();
    keys->bind("Jump", KeyCode::Space);
    keys->bindPad("Jump", PadButton::A);
    keys->bindPad("Fire", PadButton::RightTrigger);
  });
  w.input().queuePadButton(PadButton::A, true);
  w.frame();
  EXPECT_TRUE(Input::getButtonDown("Jump"));
  w.input().queueKey(KeyCode::Space, true);  // a key and the pad on one name
  w.input().queuePadButton(PadButton::A, false);
  w.frame();
  EXPECT_TRUE(Input::getButton("Jump"));
  EXPECT_FALSE(Input::getButtonUp("Jump"));
  w.input().queuePadAxis(PadAxis::RightTrigger, 0.8f);
  w.frame();
  EXPECT_TRUE(Input::getButtonDown("Fire"));
  w.input().queuePadAxis(PadAxis::RightTrigger, 0.0f);
  w.frame();
  EXPECT_TRUE(Input::getButtonUp("Fire"));
  keys->setEnabled(false);  // its panel hidden: nothing
  w.input().queuePadAxis(PadAxis::RightTrigger, 1.0f);
  w.frame();
  EXPECT_FALSE(Input::getButton("Fire"));
}

struct Menu {
  Clicks* left = nullptr;
  Clicks* middle = nullptr;
  Clicks* right = nullptr;
  Clicks* below = nullptr;
  Clicks* back = nullptr;
  GameObject* cover = nullptr;
  touch::PadFocus* focus = nullptr;
};

Menu buildMenu(UiWorld& w) {
  Menu m;
  m.focus = &touch::installTouch(w.engine()).padFocus();
  w.loadScene("menu", [&] {
    GameObject& root = canvas("Canvas");
    m.back = &clickable(root, "btnBack", {-500, 280}, "BACK");
    m.left = &clickable(root, "Left", {-300, 100}, "ONE");
    m.middle = &clickable(root, "Middle", {0, 100}, "TWO");
    m.right = &clickable(root, "Right", {300, 100}, "THREE");
    m.below = &clickable(root, "Below", {0, -150}, "FOUR");
    // A panel over the middle button, hidden to begin with.
    m.cover = &panel(root, "Cover", Anchor::Center, {0, 100}, {200, 120});
    m.cover->setActive(false);
  });
  return m;
}

TEST(GamepadFocus, TheDPadMovesTheFocusAndAPressesIt) {
  UiWorld w;
  Menu m = buildMenu(w);
  w.frame();
  EXPECT_EQ(m.focus->focused(), nullptr);  // no pad, no focus
  w.input().setPadConnected(true);
  w.frame();
  // It opens on the top-most button that does not lead back.
  ASSERT_NE(m.focus->focused(), nullptr);
  EXPECT_EQ(m.focus->focused()->name(), "Left");

  struct Step {
    PadButton button;
    const char* focused;
  };
  const Step steps[] = {
      {PadButton::DPadRight, "Middle"}, {PadButton::DPadRight, "Right"},
      {PadButton::DPadRight, "Right"},  // nothing further that way: it stays
      {PadButton::DPadDown, "Below"},   {PadButton::DPadUp, "Middle"},
      {PadButton::DPadLeft, "Left"},    {PadButton::DPadUp, "btnBack"},
      {PadButton::DPadDown, "Left"},
  };
  for (const Step& s : steps) {
    press(w, s.button);
    ASSERT_NE(m.focus->focused(), nullptr);
    EXPECT_EQ(m.focus->focused()->name(), s.focused) << padButtonName(s.button);
  }
  // The rim stands just outside the focused button on all four sides.
  ASSERT_NE(m.focus->rim(), nullptr);
  ASSERT_TRUE(m.focus->rim()->activeInHierarchy());
  Rect around{glm::vec2(1e9f), glm::vec2(0.0f)};
  glm::vec2 hi(-1e9f);
  for (GameObject* edge : m.focus->rim()->children()) {
    const Rect r = edge->getComponent<RectTransform>()->screenRect();
    around.min = glm::min(around.min, r.min);
    hi = glm::max(hi, r.max());
  }
  const Rect button = m.focus->focused()->getComponent<RectTransform>()->screenRect();
  const float out = touch::PadFocus::kRimMargin + touch::PadFocus::kRimWidth;
  EXPECT_EQ(around.min, button.min - glm::vec2(out));
  EXPECT_EQ(hi, button.max() + glm::vec2(out));

  press(w, PadButton::A);
  w.frame();
  EXPECT_EQ(m.left->count, 1);
  EXPECT_EQ(m.middle->count + m.right->count + m.below->count + m.back->count, 0);
  // B presses BACK wherever the focus is.
  press(w, PadButton::B);
  w.frame();
  EXPECT_EQ(m.back->count, 1);
  EXPECT_EQ(m.left->count, 1);
}

TEST(GamepadFocus, TheStickMovesItOnceAndThenAtTheRepeatRate) {
  UiWorld w;
  Menu m = buildMenu(w);
  w.input().setPadConnected(true);
  w.frame();
  w.input().queuePadAxis(PadAxis::LeftX, 0.9f);
  w.frame();
  EXPECT_EQ(m.focus->focused()->name(), "Middle");
  w.frame();
  EXPECT_EQ(m.focus->focused()->name(), "Middle");  // held: no move before the repeat
  w.engine().runFor(touch::PadFocus::kRepeatSeconds);
  EXPECT_EQ(m.focus->focused()->name(), "Right");
}

TEST(GamepadFocus, ACoveredButtonIsSkippedAndAFocusOnItMovesOff) {
  UiWorld w;
  Menu m = buildMenu(w);
  w.input().setPadConnected(true);
  w.frame();
  press(w, PadButton::DPadRight);
  ASSERT_EQ(m.focus->focused()->name(), "Middle");
  // A panel without buttons of its own over the focus: seen at the next reach test.
  m.cover->setActive(true);
  w.engine().runFor(touch::PadFocus::kReachSeconds);
  // Back to the first button.
  ASSERT_NE(m.focus->focused(), nullptr);
  ASSERT_EQ(m.focus->focused()->name(), "Left");
  press(w, PadButton::DPadRight);  // from Left, over the covered one to Right
  EXPECT_EQ(m.focus->focused()->name(), "Right");
  press(w, PadButton::A);
  w.frame();
  EXPECT_EQ(m.right->count, 1);
  EXPECT_EQ(m.middle->count, 0);
}

TEST(GamepadFocus, DuringPlayItWaitsForTheDPadAndTheSticksPutItAway) {
  UiWorld w;
  touch::TouchAxes& axes = touch::installTouch(w.engine());
  Clicks* hudButton = nullptr;
  w.loadScene("play", [&] {
    GameObject& root = canvas("Canvas");
    GameObject& jump =
        image(root, "Jump", Anchor::BottomRight, {-40, 40}, {120, 120}, kButtonColour);
    jump.addComponent<touch::TouchButton>().buttonName = "Jump";
    hudButton = &clickable(root, "btnBriefing", {0, 250}, "?");
    auto& keys = GameObject::create("Hud").addComponent<touch::KeyMap>();
    keys.bindPad("Jump", PadButton::A);
  });
  axes.setInputKind(touch::InputKind::Desktop);
  w.input().setPadConnected(true);
  w.frame();
  ASSERT_TRUE(axes.controlsOnScreen());
  EXPECT_EQ(axes.padFocus().focused(), nullptr);
  w.input().queuePadButton(PadButton::A, true);
  w.frame();
  EXPECT_TRUE(Input::getButtonDown("Jump"));  // no focus: A jumps
  w.input().queuePadButton(PadButton::A, false);
  w.frame();

  press(w, PadButton::DPadUp);
  ASSERT_NE(axes.padFocus().focused(), nullptr);
  w.input().queuePadButton(PadButton::A, true);
  w.frame();
  EXPECT_FALSE(Input::getButton("Jump"));  // the focus took the press
  w.input().queuePadButton(PadButton::A, false);
  w.frame();
  EXPECT_EQ(hudButton->count, 1);
  // The focus's tap is the pad's, not a finger's: the input in use is the pad, not touch.
  EXPECT_EQ(axes.inputKind(), touch::InputKind::Pad);
  // A key takes it back, and a stick held still over does not take it again.
  w.input().queuePadAxis(PadAxis::RightX, 1.0f);
  w.frame();
  EXPECT_EQ(axes.inputKind(), touch::InputKind::Pad);
  w.input().queueKey(KeyCode::C, true);
  w.frame();
  w.input().queueKey(KeyCode::C, false);
  w.frame();
  EXPECT_EQ(axes.inputKind(), touch::InputKind::Desktop);
  w.input().queuePadAxis(PadAxis::RightX, 0.0f);
  w.frame();

  w.input().queuePadAxis(PadAxis::LeftY, 1.0f);
  w.frame();
  EXPECT_EQ(axes.padFocus().focused(), nullptr);
}

}  // namespace
