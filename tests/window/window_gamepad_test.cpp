// The desktop's gamepad end to end, with SDL's virtual joystick as the pad: plugged in, it is
// opened as a game controller and reaches the engine's pad state through the window's event
// pump; its rumble is the game's haptics (and follows the player's setting); unplugged, what it
// held is let go.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "engine/input/input.h"
#include "engine/platform/haptics.h"
#include "engine/store/prefs.h"
#include "game/play/haptic_feedback.h"
#include "game/progress/keys.h"
#include "tests/window/window_fixture.h"

// (window_input_test.cpp expands the leak suppressions SDL needs, once for this test binary)

namespace {

using engine::Input;
using engine::PadAxis;
using engine::PadButton;

struct Motors {
  int calls = 0;
  Uint16 low = 0, high = 0;
};

int SDLCALL rumble(void* userdata, Uint16 low, Uint16 high) {
  auto* m = static_cast<Motors*>(userdata);
  ++m->calls;
  m->low = low;
  m->high = high;
  return 0;
}

class WindowGamepad : public ::testing::Test {
 protected:
  static int attach(Motors& motors) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Test Pad";
    desc.userdata = &motors;
    desc.Rumble = &rumble;
    return SDL_JoystickAttachVirtualEx(&desc);
  }

  void SetUp() override {
    // The virtual display has no window manager to give the window the focus, and SDL keeps a
    // pad's events from a window without it.
    setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
    world_ = std::make_unique<testing_support::WindowWorld>();
    if (!world_->ok()) GTEST_SKIP() << world_->error();
    device_ = attach(motors_);
    ASSERT_GE(device_, 0) << SDL_GetError();
    // A handle of our own to move its sticks and press its buttons.
    stick_ = SDL_JoystickOpen(device_);
    ASSERT_NE(stick_, nullptr) << SDL_GetError();
    frames(2);
  }
  void TearDown() override {
    if (stick_) SDL_JoystickClose(stick_);
    if (device_ >= 0 && !detached_) SDL_JoystickDetachVirtual(device_);
    world_.reset();
  }
  // Real input reaches the game here (the fixture's own frames leave it out).
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      world_->host().pumpEvents(true);
      world_->host().step(1.0f / 60.0f);
    }
  }

  std::unique_ptr<testing_support::WindowWorld> world_;
  Motors motors_;
  int device_ = -1;
  SDL_Joystick* stick_ = nullptr;
  bool detached_ = false;
};

TEST_F(WindowGamepad, ItsButtonsSticksAndTriggersReachThePadState) {
  EXPECT_TRUE(Input::padConnected());
  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 1);
  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
  // Pushed forward: SDL's Y grows downwards, the engine's upwards.
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, SDL_JOYSTICK_AXIS_MIN);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_RIGHTX, SDL_JOYSTICK_AXIS_MAX);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX);
  frames(2);
  EXPECT_TRUE(Input::getPadButton(PadButton::A));
  EXPECT_TRUE(Input::getPadButton(PadButton::DPadLeft));
  EXPECT_FALSE(Input::getPadButton(PadButton::B));
  EXPECT_FLOAT_EQ(Input::getPadAxis(PadAxis::LeftY), 1.0f);
  EXPECT_FLOAT_EQ(Input::getPadAxis(PadAxis::RightX), 1.0f);
  EXPECT_FLOAT_EQ(Input::getPadAxis(PadAxis::RightTrigger), 1.0f);
  EXPECT_TRUE(Input::getPadButton(PadButton::RightTrigger));

  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_A, 0);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTY, 0);
  frames(2);
  EXPECT_FALSE(Input::getPadButton(PadButton::A));
  EXPECT_FLOAT_EQ(Input::getPadAxis(PadAxis::LeftY), 0.0f);
}

TEST_F(WindowGamepad, ItRumblesForTheGamesCuesWhileTheSettingIsOn) {
  ASSERT_NE(engine::Haptics::device(), nullptr);
  EXPECT_TRUE(game::hapticCue(game::HapticCue::Damage));  // absent: on
  ASSERT_EQ(motors_.calls, 1);
  const auto strength = static_cast<Uint16>(game::kDamagePulse.strength * 65535.0f + 0.5f);
  EXPECT_EQ(motors_.low, strength);
  EXPECT_EQ(motors_.high, strength);

  engine::Prefs::set(game::kHaptics, 0);
  EXPECT_FALSE(game::hapticCue(game::HapticCue::Kill));
  EXPECT_EQ(motors_.calls, 1);
  engine::Prefs::set(game::kHaptics, 1);
  EXPECT_TRUE(game::hapticCue(game::HapticCue::Kill));
  EXPECT_EQ(motors_.calls, 2);
}

TEST_F(WindowGamepad, UnpluggedWhatItHeldIsLetGoAndNothingRumbles) {
  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  SDL_JoystickSetVirtualAxis(stick_, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
  frames(2);
  ASSERT_TRUE(Input::getPadButton(PadButton::LeftShoulder));
  SDL_JoystickClose(stick_);
  stick_ = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(device_), 0) << SDL_GetError();
  detached_ = true;
  frames(2);
  EXPECT_FALSE(Input::padConnected());
  EXPECT_FALSE(Input::getPadButton(PadButton::LeftShoulder));
  EXPECT_EQ(Input::getPadAxis(PadAxis::LeftX), 0.0f);
  EXPECT_FALSE(engine::Haptics::pulse(1.0f, 0.2f));
  EXPECT_EQ(motors_.calls, 0);
}

TEST_F(WindowGamepad, ASecondPadTakesOverAtItsFirstPress) {
  SDL_JoystickSetVirtualButton(stick_, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1);
  frames(2);
  ASSERT_TRUE(Input::getPadButton(PadButton::LeftShoulder));
  Motors second;
  const int device = attach(second);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* other = SDL_JoystickOpen(device);
  ASSERT_NE(other, nullptr) << SDL_GetError();
  frames(2);
  EXPECT_TRUE(Input::getPadButton(PadButton::LeftShoulder));  // plugging in changes nothing
  SDL_JoystickSetVirtualButton(other, SDL_CONTROLLER_BUTTON_A, 1);
  frames(2);
  EXPECT_TRUE(Input::getPadButton(PadButton::A));
  EXPECT_FALSE(Input::getPadButton(PadButton::LeftShoulder));  // the first pad's hold let go
  EXPECT_TRUE(engine::Haptics::pulse(0.5f, 0.1f));
  EXPECT_EQ(second.calls, 1);  // the pad in use rumbles
  EXPECT_EQ(motors_.calls, 0);
  SDL_JoystickClose(other);
  SDL_JoystickDetachVirtual(device);
  frames(2);
  EXPECT_TRUE(Input::padConnected());  // the first one is still there
}

}  // namespace
