// The desktop's half of the controls and the look setting: keys of a scene's KeyMap hold their
// buttons; the left mouse button fires when it goes down in the view but not on a UI element;
// a captured pointer looks around without a button; the look-sensitivity setting scales every
// look source and is kept in the store.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/store/preference_store.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "kits/touch/key_map.h"
#include "kits/touch/look_sensitivity.h"
#include "kits/touch/touch_axes.h"
#include "tests/support/ui_world.h"

using namespace engine;
using namespace engine::ui::layout;
using testing_support::UiWorld;

namespace {

const glm::vec2 kButton{100, 620};  // centre of the on-screen menu button below
const glm::vec2 kView{700, 400};

// Hides its object when its button is clicked, as a panel's close button does.
class Closer : public Component {
  VM_COMPONENT(Closer)
 public:
  static void methods(MethodTable<Closer>& t) { t.add("Close", &Closer::Close); }
  void Close() { gameObject().setActive(false); }
};

struct Scene {
  touch::KeyMap* keys = nullptr;
  touch::LookSensitivity* look = nullptr;
};

// The kit stores the setting under whatever key the scene gives it.
constexpr engine::PrefKey<float> kLookKey{"lookSensitivity", 1.0f, "look sensitivity"};

Scene build(UiWorld& w) {
  touch::installTouch(w.engine());  // as the app's composition root does
  Scene s;
  w.loadScene("desk", [&] {
    GameObject& root = canvas("Canvas");
    GameObject& b = button(root, "btnPause", Anchor::TopLeft, {40, -40}, {120, 120}, "II");
    onClick(b, b.addComponent<Closer>(), "Close");
    GameObject& hud = GameObject::create("Hud");
    s.keys = &hud.addComponent<touch::KeyMap>();
    s.keys->bind("Reload", KeyCode::R);
    s.keys->bind("Jump", KeyCode::Space);
    s.keys->freeAreaClickButton = "Fire";
    s.look = &hud.addComponent<touch::LookSensitivity>();
    s.look->storeKey = &kLookKey;
    s.look->display =
        label(root, "txtLook", Anchor::Center, {0, 0}, {200, 60}, "").getComponent<Text>();
  });
  return s;
}

TEST(DesktopControls, KeysOfTheSceneHoldTheirButtons) {
  UiWorld w;
  Scene s = build(w);
  w.input().queueKey(KeyCode::R, true);
  w.frame();
  EXPECT_TRUE(Input::getButtonDown("Reload"));
  EXPECT_FALSE(Input::getButton("Jump"));
  w.input().queueKey(KeyCode::R, false);
  w.frame();
  EXPECT_TRUE(Input::getButtonUp("Reload"));
  // A map switched off (its scene's panel hidden) publishes nothing.
  s.keys->setEnabled(false);
  w.input().queueKey(KeyCode::Space, true);
  w.frame();
  EXPECT_FALSE(Input::getButton("Jump"));
}

TEST(DesktopControls, TheLeftButtonFiresInTheViewButNotOnTheInterface) {
  UiWorld w;
  build(w);
  w.mouseDown(kView);
  EXPECT_TRUE(Input::getButtonDown("Fire"));
  w.frame();
  EXPECT_TRUE(Input::getButton("Fire"));
  w.mouseUp(kView);
  EXPECT_TRUE(Input::getButtonUp("Fire"));

  w.mouseDown(kButton);  // held on a button
  EXPECT_FALSE(Input::getButton("Fire"));
  w.mouseMove(kView);  // and dragged off it into the view: still the button's press
  EXPECT_FALSE(Input::getButton("Fire"));
  w.mouseUp(kView);

  // A click within one frame on the button, which hides it at once: still not a shot.
  w.input().queueMouseButton(0, true, kButton.x, kButton.y);
  w.input().queueMouseButton(0, false, kButton.x, kButton.y);
  w.frame();
  EXPECT_FALSE(GameObject::find("btnPause")) << "the click went to the button";
  EXPECT_FALSE(Input::getButtonDown("Fire"));
  // And one in the view.
  w.input().queueMouseButton(0, true, kView.x, kView.y);
  w.input().queueMouseButton(0, false, kView.x, kView.y);
  w.frame();
  EXPECT_TRUE(Input::getButtonDown("Fire"));
}

TEST(DesktopControls, ACapturedPointerLooksWithoutAButton) {
  UiWorld w;
  build(w);
  touch::TouchAxes& axes = *w.engine().system<touch::TouchAxes>();
  w.mouseMove({600, 300});
  w.mouseMove({640, 300});
  EXPECT_EQ(Input::getAxis("Mouse X"), 0.0f);
  axes.setPointerCaptured(true);
  w.mouseMove({680, 290});
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 40 * axes.mouseSensitivity);
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse Y"), -10 * axes.mouseSensitivity);
}

TEST(DesktopControls, TheLookSettingScalesTheLookAndIsStored) {
  UiWorld w;
  w.engine().addSystem(PreferenceStore::inMemory());
  Scene s = build(w);
  touch::TouchAxes& axes = *w.engine().system<touch::TouchAxes>();
  w.frame();
  EXPECT_FLOAT_EQ(s.look->value(), 1.0f);  // nothing stored: the default
  EXPECT_EQ(s.look->display->text(), "1.00");

  s.look->LookSensitivityUp();
  s.look->LookSensitivityUp();
  EXPECT_FLOAT_EQ(Prefs::get(kLookKey), 1.5f);
  w.touchDown(4, kView);
  w.touchMove(4, kView + glm::vec2(20, 0));
  EXPECT_FLOAT_EQ(Input::getAxis("Mouse X"), 20 * axes.swipeSensitivity * 1.5f);
  EXPECT_EQ(s.look->display->text(), "1.50");
  w.touchUp(4, kView);

  // Held within its range, whatever the store holds or the buttons ask.
  for (int i = 0; i < 20; ++i) s.look->LookSensitivityDown();
  EXPECT_FLOAT_EQ(s.look->value(), s.look->minValue);
  Prefs::set(kLookKey, 1e9f);
  w.frame();
  EXPECT_FLOAT_EQ(axes.lookSensitivity, s.look->maxValue);
  Prefs::set(kLookKey, std::nanf(""));
  w.frame();
  EXPECT_FLOAT_EQ(axes.lookSensitivity, s.look->defaultValue);
}

}  // namespace
