// The gamepad's state through the real input phase: buttons and axes queued on the InputSystem
// (as the window's controller layer and the automation do), frames advanced, read through Input.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/input/gamepad.h"
#include "engine/input/input.h"
#include "engine/input/input_system.h"
#include "tests/support/ui_world.h"

using namespace engine;
using testing_support::UiWorld;

namespace {

// Drives pad events into a UiWorld and compares what the static Input getters report with what was
// queued. Apart from the name checks, each test builds its own world, so no held button or axis
// carries over from another test. The usual cycle is to queue an event, run a frame so the input
// phase applies it, then read. Tests that loop over a table keep one world for all its rows, so
// the order of the rows is part of what they check.
TEST(Gamepad, NamesRoundTripAndTheTriggersAreAxesOnly) {
  // Stops at kPadRealButtonCount because trigger names do not parse as buttons: "righttrigger"
  // gives nullopt below, so a round trip would fail for it.
  for (std::size_t i = 0; i < kPadRealButtonCount; ++i) {
    const auto b = static_cast<PadButton>(i);
    EXPECT_EQ(padButtonFromName(padButtonName(b)), b) << padButtonName(b);
  }
  for (std::size_t i = 0; i < kPadAxisCount; ++i) {
    const auto a = static_cast<PadAxis>(i);
    EXPECT_EQ(padAxisFromName(padAxisName(a)), a) << padAxisName(a);
  }
  // Parsing ignores case: the upper-case spelling finds the same button.
  EXPECT_EQ(padButtonFromName("START"), PadButton::Start);
  EXPECT_EQ(padButtonFromName("righttrigger"), std::nullopt);
  EXPECT_EQ(padButtonFromName("guide"), std::nullopt);
  EXPECT_EQ(padAxisFromName("lefttrigger"), PadAxis::LeftTrigger);
  EXPECT_EQ(padAxisMin(PadAxis::RightTrigger), 0.0f);
  EXPECT_EQ(padAxisMin(PadAxis::LeftY), -1.0f);
}

TEST(Gamepad, ButtonsGoDownAndUpForOneFrame) {
  UiWorld w;
  w.input().queuePadButton(PadButton::A, true);
  w.frame();
  EXPECT_TRUE(Input::getPadButtonDown(PadButton::A));
  EXPECT_TRUE(Input::getPadButton(PadButton::A));
  w.input().queuePadButton(PadButton::A, true);  // a repeat is no new press
  w.frame();
  EXPECT_FALSE(Input::getPadButtonDown(PadButton::A));
  EXPECT_TRUE(Input::getPadButton(PadButton::A));
  w.input().queuePadButton(PadButton::A, false);
  w.frame();
  // The release frame reports up while held is already false, so the two never overlap here.
  EXPECT_TRUE(Input::getPadButtonUp(PadButton::A));
  EXPECT_FALSE(Input::getPadButton(PadButton::A));
  // The trigger buttons follow their axes and cannot be pressed as buttons.
  w.input().queuePadButton(PadButton::RightTrigger, true);
  w.frame();
  EXPECT_FALSE(Input::getPadButton(PadButton::RightTrigger));
}

TEST(Gamepad, AxesAreHeldToTheirRangeAndNotANumberIsDropped) {
  struct Case {
    PadAxis axis;
    float queued;
    float read;
  };
  // Finite values are clamped: 7 reads as 1, -3 as -1, and -0.5 on a trigger as 0, since its range
  // starts there. Infinity is dropped like NaN, not clamped to 1. The last two rows rely on the
  // 0.5 queued for RightX just before them.
  const Case cases[] = {
      {PadAxis::LeftX, 0.25f, 0.25f},
      {PadAxis::LeftX, 7.0f, 1.0f},
      {PadAxis::LeftY, -3.0f, -1.0f},
      {PadAxis::RightTrigger, -0.5f, 0.0f},
      {PadAxis::RightX, 0.5f, 0.5f},
      {PadAxis::RightX, std::numeric_limits<float>::quiet_NaN(), 0.5f},  // keeps the last value
      {PadAxis::RightX, std::numeric_limits<float>::infinity(), 0.5f},
  };
  UiWorld w;
  for (const Case& c : cases) {
    w.input().queuePadAxis(c.axis, c.queued);
    w.frame();
    EXPECT_EQ(Input::getPadAxis(c.axis), c.read) << padAxisName(c.axis) << " " << c.queued;
  }
}

TEST(Gamepad, ATriggerIsAButtonFromHalfWayWithAGapBeforeItLetsGo) {
  struct Step {
    float value;
    bool held, down, up;
  };
  // The same 0.45 gives two answers depending on history: after 0.5 the button stays held, after
  // 0.39 it stays released. A trigger hovering near half way therefore does not flicker between
  // pressed and released.
  const Step steps[] = {
      {0.3f, false, false, false}, {0.5f, true, true, false},   {0.45f, true, false, false},
      {0.6f, true, false, false},  {0.39f, false, false, true}, {0.45f, false, false, false},
  };
  UiWorld w;
  for (const Step& s : steps) {
    w.input().queuePadAxis(PadAxis::LeftTrigger, s.value);
    w.frame();
    EXPECT_EQ(Input::getPadButton(PadButton::LeftTrigger), s.held) << s.value;
    EXPECT_EQ(Input::getPadButtonDown(PadButton::LeftTrigger), s.down) << s.value;
    EXPECT_EQ(Input::getPadButtonUp(PadButton::LeftTrigger), s.up) << s.value;
  }
}

TEST(Gamepad, ATakenPressIsSeenByNobodyUntilItIsReleased) {
  UiWorld w;
  w.input().queuePadButton(PadButton::A, true);
  w.frame();
  ASSERT_TRUE(Input::getPadButtonDown(PadButton::A));
  // Taking acts at once, without a frame, so later readers in the same frame no longer see the
  // press.
  w.input().takePadButton(PadButton::A);
  EXPECT_FALSE(Input::getPadButtonDown(PadButton::A));
  EXPECT_FALSE(Input::getPadButton(PadButton::A));
  // No release has been queued yet, so the button is still down at the source and must stay hidden
  // across the frame.
  w.frame();
  EXPECT_FALSE(Input::getPadButton(PadButton::A));
  w.input().queuePadButton(PadButton::A, false);
  w.frame();
  EXPECT_FALSE(Input::getPadButtonUp(PadButton::A));  // it ends unseen, as it began
  w.input().queuePadButton(PadButton::A, true);
  w.frame();
  EXPECT_TRUE(Input::getPadButtonDown(PadButton::A));  // the next press is everyone's again
}

TEST(Gamepad, UnpluggingOrLosingFocusLetsGoOfEverything) {
  for (bool unplug : {true, false}) {
    UiWorld w;
    w.input().setPadConnected(true);
    w.input().queuePadButton(PadButton::LeftShoulder, true);
    w.input().queuePadAxis(PadAxis::LeftY, 1.0f);
    w.input().queuePadAxis(PadAxis::RightTrigger, 1.0f);
    w.frame();
    ASSERT_TRUE(Input::padConnected());
    ASSERT_TRUE(Input::getPadButton(PadButton::RightTrigger));
    if (unplug)
      w.input().setPadConnected(false);
    else
      w.engine().notifyFocusLost();
    // Both causes show up at the next input phase, as an ordinary release with its up edge. The
    // trigger button lets go as well.
    w.frame();
    // Losing focus clears the state but leaves the pad connected.
    EXPECT_EQ(Input::padConnected(), !unplug);
    EXPECT_TRUE(Input::getPadButtonUp(PadButton::LeftShoulder)) << unplug;
    EXPECT_FALSE(Input::getPadButton(PadButton::RightTrigger)) << unplug;
    EXPECT_EQ(Input::getPadAxis(PadAxis::LeftY), 0.0f) << unplug;
  }
}

}  // namespace
