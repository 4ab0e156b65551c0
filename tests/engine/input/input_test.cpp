// Input through the real input phase: events queued on the InputSystem, frames advanced, state
// read through the Input facade.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "engine/input/key_code.h"
#include "tests/support/ui_world.h"

using namespace engine;
using testing_support::UiWorld;

namespace {

struct KeyStep {
  std::vector<bool> events;  // queued before the frame, in order (true: down)
  bool down, held, up;
};

TEST(InputKeys, DownHeldAndUpHoldForExactlyTheirFrame) {
  const std::vector<KeyStep> steps = {
      {{}, false, false, false},
      {{true}, true, true, false},
      {{}, false, true, false},
      {{true}, false, true, false},  // a repeat while held is not a new press
      {{false}, false, false, true},
      {{}, false, false, false},
      {{false}, false, false, false},      // an up without a down is ignored
      {{true, false}, true, false, true},  // pressed and released within one frame
      {{false, true}, true, true, false},  // the stray up is dropped, the down counts
  };
  UiWorld w;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    for (bool e : steps[i].events) w.input().queueKey(KeyCode::Space, e);
    w.frame();
    SCOPED_TRACE("step " + std::to_string(i));
    EXPECT_EQ(Input::getKeyDown(KeyCode::Space), steps[i].down);
    EXPECT_EQ(Input::getKey(KeyCode::Space), steps[i].held);
    EXPECT_EQ(Input::getKeyUp(KeyCode::Space), steps[i].up);
    EXPECT_FALSE(Input::getKey(KeyCode::Return));
  }
}

TEST(InputKeys, QueuedDuringAFrameAppliesAtTheNextInputPhase) {
  UiWorld w;
  w.input().queueKey(KeyCode::W, true);
  EXPECT_FALSE(Input::getKey(KeyCode::W));
  w.frame();
  EXPECT_TRUE(Input::getKeyDown(KeyCode::W));
}

TEST(InputKeys, FocusLossReleasesHeldKeysAndFingersNextFrame) {
  UiWorld w;
  w.input().queueKey(KeyCode::LeftShift, true);
  w.touchDown(3, {10, 10});
  w.engine().notifyFocusLost();
  w.frame();
  EXPECT_TRUE(Input::getKeyUp(KeyCode::LeftShift));
  EXPECT_FALSE(Input::getKey(KeyCode::LeftShift));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  w.frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST(InputKeyNames, EveryCodeRoundTripsAndAliasesParse) {
  for (std::size_t i = 1; i < kKeyCodeCount; ++i) {
    const auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(keyCodeFromName(keyName(key)), key) << keyName(key);
  }
  const std::vector<std::pair<std::string, std::optional<KeyCode>>> cases = {
      {"a", KeyCode::A},           {"Z", KeyCode::Z},
      {"7", KeyCode::Alpha7},      {"alpha7", KeyCode::Alpha7},
      {"0", KeyCode::Alpha0},      {"Space", KeyCode::Space},
      {"ESC", KeyCode::Escape},    {"escape", KeyCode::Escape},
      {"enter", KeyCode::Return},  {"left shift", KeyCode::LeftShift},
      {"up", KeyCode::UpArrow},    {"F12", KeyCode::F12},
      {"mouse1", KeyCode::Mouse1}, {"", std::nullopt},
      {"none", std::nullopt},      {"77", std::nullopt},
      {"f13", std::nullopt},       {"spacebar", std::nullopt},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(keyCodeFromName(name), expected) << name;
}

TEST(InputMouse, ButtonsPositionAndDelta) {
  UiWorld w;
  w.mouseMove({100, 50});
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 50));
  w.mouseMove({130, 40});
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(30, -10));
  w.frame();
  EXPECT_EQ(Input::mouseDelta(), glm::vec2(0, 0));
  w.input().queueMouseButton(1, true, 130, 40);
  w.frame();
  EXPECT_TRUE(Input::getMouseButtonDown(1));
  EXPECT_TRUE(Input::getKey(KeyCode::Mouse1));
  EXPECT_FALSE(Input::getMouseButton(0));
  // The right button is not a UI pointer: no pointer event for it.
  EXPECT_TRUE(Input::pointerEvents().empty());
}

TEST(InputTouches, PhasesDeltasAndThePrimaryPointer) {
  UiWorld w;
  w.mouseMove({5, 5});
  w.touchDown(7, {100, 100});
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).fingerId, 7);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 100));

  w.touchDown(2, {600, 300});  // the second finger does not become the primary pointer
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::touch(1).fingerId, 2);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 100));

  w.input().queueTouch(2, PointerAction::Move, 610, 300);
  w.input().queueTouch(2, PointerAction::Move, 625, 290);
  w.frame();
  ASSERT_NE(Input::touchById(2), nullptr);
  EXPECT_EQ(Input::touchById(2)->phase, TouchPhase::Moved);
  EXPECT_EQ(Input::touchById(2)->delta, glm::vec2(25, -10));  // both moves of the frame
  EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 100));

  w.touchUp(7, {101, 99});
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(101, 99));  // still listed in its last frame
  w.frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(625, 290));  // the remaining finger is primary
  w.touchUp(2, {625, 290});
  w.frame();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(5, 5));  // back to the mouse

  // A finger lifted without ever coming down is ignored; a tap within one frame is reported.
  w.input().queueTouch(9, PointerAction::Up, 1, 1);
  w.input().queueTouch(4, PointerAction::Down, 50, 60);
  w.input().queueTouch(4, PointerAction::Up, 50, 60);
  w.frame();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::touch(0).fingerId, 4);
  EXPECT_EQ(Input::touch(0).phase, TouchPhase::Ended);
  ASSERT_EQ(Input::pointerEvents().size(), 2u);
  EXPECT_EQ(Input::pointerEvents()[0].action, PointerAction::Down);
  EXPECT_EQ(Input::pointerEvents()[1].action, PointerAction::Up);
}

// Publishes a named axis and button from update(), as a kit component might.
class Publisher : public Component {
  VM_COMPONENT(Publisher)
 public:
  bool publish = true;
  float seen = -1.0f;
  void update() override {
    if (publish) {
      Input::setAxis("Throttle", 0.5f);
      Input::setButton("Boost", true);
      Input::setButton("Boost", false);  // a second source that is not pressed
    }
    seen = Input::getAxis("Throttle");
  }
};

TEST(InputNamedValues, HoldForOneFrameAndDeriveDownAndUp) {
  UiWorld w;
  Publisher* pub = nullptr;
  w.loadScene("s", [&] { pub = &GameObject::create("p").addComponent<Publisher>(); });
  EXPECT_EQ(Input::getAxis("Throttle"), 0.0f);  // never published
  w.frame();
  EXPECT_EQ(pub->seen, 0.5f);  // visible to the rest of the frame that set it
  EXPECT_TRUE(Input::getButton("Boost"));
  EXPECT_TRUE(Input::getButtonDown("Boost"));  // held now, not last frame
  w.frame();
  EXPECT_TRUE(Input::getButton("Boost"));
  EXPECT_FALSE(Input::getButtonDown("Boost"));
  pub->publish = false;
  w.frame();
  EXPECT_EQ(pub->seen, 0.0f);  // cleared by the input phase
  EXPECT_FALSE(Input::getButton("Boost"));
  EXPECT_TRUE(Input::getButtonUp("Boost"));
  w.frame();
  EXPECT_FALSE(Input::getButtonUp("Boost"));
  // An explicit down and up within one frame is reported as both.
  Input::setButton("Tap", false, true, true);
  EXPECT_TRUE(Input::getButtonDown("Tap"));
  EXPECT_TRUE(Input::getButtonUp("Tap"));
  EXPECT_FALSE(Input::getButton("Tap"));
}

TEST(InputWithoutSystem, ReadsAreNothingPressed) {
  testing_support::TestWorld w;  // no input system installed
  EXPECT_FALSE(Input::getKey(KeyCode::A));
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_EQ(Input::mousePosition(), glm::vec2(0, 0));
  Input::setAxis("x", 1.0f);
  EXPECT_EQ(Input::getAxis("x"), 0.0f);
}

}  // namespace
