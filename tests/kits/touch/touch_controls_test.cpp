// The touch kit through real touches, mouse and keys: a stick and a button held by two fingers at
// once, the look axes from swipes on the free screen area, keyboard axes and bound buttons.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/image.h"
#include "engine/ui/layout.h"
#include "engine/ui/rect_transform.h"
#include "kits/touch/joystick.h"
#include "kits/touch/touch_axes.h"
#include "kits/touch/touch_button.h"
#include "tests/support/ui_world.h"

using namespace engine;
using namespace engine::ui::layout;
using testing_support::UiWorld;

namespace {

// A 1280x720 HUD: the stick's centre is (160, 160) with radius 100; the fire button is centred
// on (1160, 120).
struct Hud {
  touch::Joystick* stick = nullptr;
  touch::TouchButton* fire = nullptr;
  GameObject* knob = nullptr;
};

Hud buildHud(UiWorld& w) {
  touch::installTouch(w.engine());  // as the app's composition root does
  Hud h;
  w.loadScene("hud", [&] {
    GameObject& root = canvas("Canvas");
    GameObject& stick = image(root, "moveJoystick", Anchor::BottomLeft, {60, 60}, {200, 200},
                              glm::vec4(1, 1, 1, 0.3f));
    h.knob = &image(stick, "knob", Anchor::Center, {0, 0}, {80, 80}, glm::vec4(1));
    h.knob->getComponent<Image>()->setRaycastTarget(false);
    h.stick = &stick.addComponent<touch::Joystick>();
    h.stick->knob = h.knob;
    h.fire = &image(root, "Fire", Anchor::BottomRight, {-60, 60}, {120, 120}, glm::vec4(1))
                  .addComponent<touch::TouchButton>();
    h.fire->buttonName = "Fire";
  });
  return h;
}

const glm::vec2 kStick{160, 160};
const glm::vec2 kFire{1160, 120};
const glm::vec2 kFree{700, 400};

TEST(TouchControls, StickAndButtonHeldByTwoFingersAtOnce) {
  UiWorld w;
  Hud h = buildHud(w);
  ASSERT_NE(w.engine().system<touch::TouchAxes>(), nullptr);

  w.touchDown(1, kStick + glm::vec2(50, 0));  // the stick reads at once, no drag threshold
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.5f);
  w.touchDown(2, kFire);
  EXPECT_TRUE(h.fire->pressed());
  EXPECT_TRUE(h.fire->pressedThisFrame());
  EXPECT_TRUE(Input::getButtonDown("Fire"));
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 0.5f);  // the stick is still held

  w.touchMove(1, kStick + glm::vec2(300, 0));  // beyond the rim: clamped to length 1
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.0f);
  EXPECT_EQ(h.knob->getComponent<RectTransform>()->anchoredPosition(), glm::vec2(100, 0));
  EXPECT_TRUE(Input::getButton("Fire"));
  EXPECT_FALSE(Input::getButtonDown("Fire"));

  w.touchUp(2, kFire + glm::vec2(300, 200));  // lifted away from the button: still its release
  EXPECT_FALSE(h.fire->pressed());
  EXPECT_TRUE(h.fire->releasedThisFrame());
  EXPECT_TRUE(Input::getButtonUp("Fire"));
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), 1.0f);

  w.touchMove(1, kStick + glm::vec2(-30, 40));  // a small move is followed exactly
  EXPECT_FLOAT_EQ(Input::getAxis("Horizontal"), -0.3f);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), 0.4f);
  w.touchUp(1, kStick + glm::vec2(-30, 40));
  EXPECT_FALSE(h.stick->held());
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  EXPECT_EQ(h.knob->getComponent<RectTransform>()->anchoredPosition(), glm::vec2(0, 0));
}

TEST(TouchControls, EachControlKeepsItsOwnFinger) {
  UiWorld w;
  Hud h = buildHud(w);
  w.touchDown(4, kFree);
  w.touchMove(4, kStick);  // sliding onto the stick from elsewhere does not take it
  EXPECT_FALSE(h.stick->held());
  w.touchDown(1, kStick + glm::vec2(0, -60));
  w.touchDown(2, kStick + glm::vec2(0, 60));  // a second finger on a held stick changes nothing
  EXPECT_EQ(h.stick->finger(), 1);
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.6f);
  w.touchUp(2, kStick + glm::vec2(0, 60));
  EXPECT_TRUE(h.stick->held());
  EXPECT_FLOAT_EQ(Input::getAxis("Vertical"), -0.6f);
  // Hidden while held: it lets go, and the button's name reads released.
  w.touchDown(3, kFire);
  h.stick->gameObject().setActive(false);
  h.fire->gameObject().setActive(false);
  w.frame();
  EXPECT_EQ(Input::getAxis("Vertical"), 0.0f);
  EXPECT_FALSE(Input::getButton("Fire"));
  EXPECT_TRUE(Input::getButtonUp("Fire"));
}

TEST(TouchControls, TapWithinOneFrameIsDownAndUp) {
  UiWorld w;
  Hud h = buildHud(w);
  w.input().queueTouch(6, PointerAction::Down, kFire.x, kFire.y);
  w.input().queueTouch(6, PointerAction::Up, kFire.x, kFire.y);
  w.frame();
  EXPECT_TRUE(h.fire->pressedThisFrame());
  EXPECT_TRUE(h.fire->releasedThisFrame());
  EXPECT_TRUE(Input::getButtonDown("Fire"));
  EXPECT_TRUE(Input::getButtonUp("Fire"));
  EXPECT_FALSE(Input::getButton("Fire"));
  w.frame();
  EXPECT_FALSE(h.fire->pressedThisFrame());
  EXPECT_FALSE(Input::getButtonUp("Fire"));
}

TEST(TouchLook, SwipesOnTheFreeAreaAndTheRightMouseButtonTurnIntoMouseAxes) {
  UiWorld w;
  buildHud(w);
  touch::TouchAxes& axes = *w.engine().system<touch::TouchAxes>();
  w.touchDown(3, kFree);
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
  w.touchMove(3, kFree + glm::vec2(20, -10));
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 20 * axes.swipeSensitivity);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -10 * axes.swipeSensitivity);
  w.frame();  // the finger rests: per-frame values go back to 0
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
  w.touchMove(3, kStick);  // still a look finger when it passes over a control
  EXPECT_NE(Input::getAxis("Mouse X"), 0.0f);
  w.touchUp(3, kStick);

  w.touchDown(1, kStick);
  w.touchMove(1, kStick + glm::vec2(40, 0));  // a finger on the stick is not looking
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
  w.touchUp(1, kStick);

  w.mouseMove({600, 300});
  w.mouseMove({650, 300});  // no button held: no look
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
  w.input().queueMouseButton(1, true, 650, 300);
  w.frame();
  w.mouseMove({630, 330});
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), -20 * axes.mouseSensitivity);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), 30 * axes.mouseSensitivity);
}

TEST(TouchKeyboard, KeysFeedTheSameAxesAndBoundButtons) {
  UiWorld w;
  Hud h = buildHud(w);
  touch::TouchAxes& axes = *w.engine().system<touch::TouchAxes>();
  axes.bindKey("Fire", KeyCode::LeftControl);
  w.input().queueKey(KeyCode::D, true);
  w.input().queueKey(KeyCode::UpArrow, true);
  w.frame();
  EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
  EXPECT_EQ(Input::getAxis("Vertical"), 1.0f);
  w.touchDown(1, kStick + glm::vec2(-100, 0));  // the stick full left cancels D
  EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);
  w.touchMove(1, kStick + glm::vec2(100, 0));  // both right: still at most 1
  EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
  w.input().queueKey(KeyCode::LeftControl, true);
  w.frame();
  EXPECT_TRUE(Input::getButtonDown("Fire"));
  w.touchDown(2, kFire);  // two sources on one name: held while either is
  w.input().queueKey(KeyCode::LeftControl, false);
  w.frame();
  EXPECT_TRUE(Input::getButton("Fire"));
  EXPECT_FALSE(Input::getButtonUp("Fire"));
  (void)h;
}

}  // namespace
