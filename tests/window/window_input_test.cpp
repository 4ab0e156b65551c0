// Window events into engine input: the mouse with its y flipped and scaled to UI units, fingers
// from SDL's normalized top-left coordinates, keys through the table, SDL's mouse copies of
// fingers ignored, taps taken by a full-screen ad, and pointer capture (Tab, Escape; relative
// motion as deltas, clicks that hit no element). No display needed: events are made here.
#include <gtest/gtest.h>

#include <vector>

#include "app/window_input.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "tests/support/lsan_suppressions.h"

VM_LSAN_SYSTEM_SUPPRESSIONS()

namespace {

using app::WindowInput;
using engine::KeyCode;

class WindowInputTest : public ::testing::Test {
 protected:
  WindowInputTest() : input_(engine::installInput(engine_)) {
    // A 640x360 window showing a 1280x720 UI.
    window_.setSizes({640, 360}, {1280, 720});
  }
  void feed(const SDL_Event& e) { window_.handle(e, input_); }
  void frame() { engine_.frame(); }

  engine::Engine engine_;
  engine::InputSystem& input_;
  WindowInput window_;
};

SDL_Event mouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  e.button.which = which;
  return e;
}

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event motion(int x, int y, int xrel, int yrel) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  e.motion.xrel = xrel;
  e.motion.yrel = yrel;
  return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

TEST_F(WindowInputTest, TheMouseIsFlippedAndScaledToUiUnits) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));
  frame();
  EXPECT_EQ(input_.mousePosition(), glm::vec2(200, 600));
  EXPECT_TRUE(input_.key(KeyCode::Mouse0).held);
  feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 60));
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 360));
  frame();
  EXPECT_FALSE(input_.key(KeyCode::Mouse0).held);
  EXPECT_TRUE(input_.key(KeyCode::Mouse1).held);
  EXPECT_EQ(input_.mousePosition(), glm::vec2(0, 0));
}

TEST_F(WindowInputTest, FingersBecomeTouchesWithTheirOwnIds) {
  feed(finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
  feed(finger(SDL_FINGERDOWN, 9, 1.0f, 1.0f));
  frame();
  ASSERT_EQ(input_.touches().size(), 2u);
  EXPECT_EQ(input_.touches()[0].fingerId, 7);
  EXPECT_EQ(input_.touches()[0].position, glm::vec2(320, 540));
  EXPECT_EQ(input_.touches()[1].position, glm::vec2(1280, 0));
  feed(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  frame();
  EXPECT_EQ(input_.touches()[0].position, glm::vec2(640, 360));
  EXPECT_EQ(input_.touches()[0].phase, engine::TouchPhase::Moved);
}

TEST_F(WindowInputTest, SdlsMouseCopiesOfFingersAreIgnored) {
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60, SDL_TOUCH_MOUSEID));
  frame();
  EXPECT_FALSE(input_.key(KeyCode::Mouse0).held);
  EXPECT_TRUE(input_.pointerEvents().empty());
}

TEST_F(WindowInputTest, KeysGoThroughTheTableAndRepeatsAreDropped) {
  feed(key(SDL_KEYDOWN, SDLK_w));
  feed(key(SDL_KEYDOWN, SDLK_SPACE));
  feed(key(SDL_KEYDOWN, SDLK_7));
  feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
  frame();
  for (KeyCode k : {KeyCode::W, KeyCode::Space, KeyCode::Alpha7, KeyCode::Escape})
    EXPECT_TRUE(input_.key(k).held) << engine::keyName(k);
  feed(key(SDL_KEYUP, SDLK_w));
  feed(key(SDL_KEYDOWN, SDLK_w, 1));  // auto-repeat: not a new press
  frame();
  EXPECT_FALSE(input_.key(KeyCode::W).held);
}

TEST(WindowKeys, TheTableCoversTheGamesKeysAndNothingElse) {
  struct Case {
    SDL_Keycode sdl;
    KeyCode code;
  };
  const Case cases[] = {{SDLK_a, KeyCode::A},
                        {SDLK_z, KeyCode::Z},
                        {SDLK_0, KeyCode::Alpha0},
                        {SDLK_9, KeyCode::Alpha9},
                        {SDLK_LSHIFT, KeyCode::LeftShift},
                        {SDLK_RCTRL, KeyCode::RightControl},
                        {SDLK_UP, KeyCode::UpArrow},
                        {SDLK_RETURN, KeyCode::Return},
                        {SDLK_F1, KeyCode::F1},
                        {SDLK_F12, KeyCode::F12}};
  for (const Case& c : cases) EXPECT_EQ(app::keyCodeFromSdl(c.sdl), c.code) << c.sdl;
  EXPECT_FALSE(app::keyCodeFromSdl(SDLK_CAPSLOCK).has_value());
}

TEST_F(WindowInputTest, AFilterThatTakesTheTapKeepsItFromTheGame) {
  int seen = 0;
  window_.setPointerFilter([&](glm::vec2 p, engine::PointerAction) {
    ++seen;
    return p.y > 360.0f;  // the upper half belongs to the overlay
  });
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 60));  // upper half
  frame();
  EXPECT_TRUE(input_.pointerEvents().empty());
  feed(finger(SDL_FINGERDOWN, 1, 0.5f, 0.9f));  // lower half
  frame();
  EXPECT_EQ(input_.touches().size(), 1u);
  EXPECT_EQ(seen, 2);
}

TEST_F(WindowInputTest, TabTogglesPointerCaptureAndEscapeReleasesIt) {
  std::vector<bool> told;
  window_.setCaptureHandler([&](bool on) { told.push_back(on); });
  feed(key(SDL_KEYDOWN, SDLK_TAB));
  EXPECT_TRUE(window_.pointerCaptured());
  feed(key(SDL_KEYDOWN, SDLK_TAB, 1));  // a held key's repeats do not toggle it back
  feed(key(SDL_KEYUP, SDLK_TAB));
  EXPECT_TRUE(window_.pointerCaptured());
  feed(key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_FALSE(window_.pointerCaptured());
  frame();
  EXPECT_TRUE(input_.key(KeyCode::Escape).held) << "Escape still reaches the game (it pauses)";
  feed(key(SDL_KEYDOWN, SDLK_ESCAPE));  // already free: the handler hears nothing
  feed(key(SDL_KEYDOWN, SDLK_TAB));
  feed(key(SDL_KEYDOWN, SDLK_TAB));
  EXPECT_EQ(told, (std::vector<bool>{true, false, true, false}));
}

TEST_F(WindowInputTest, CapturedMotionBecomesMouseDeltasAndClicksHitNoElement) {
  feed(motion(100, 60, 0, 0));
  frame();
  ASSERT_EQ(input_.mousePosition(), glm::vec2(200, 600));
  window_.setPointerCaptured(true);
  // SDL's position stands still in relative mode; the relative motion (y down) is what counts,
  // scaled to UI units and summed over the frame.
  feed(motion(320, 180, 10, 5));
  feed(motion(320, 180, 4, -1));
  frame();
  EXPECT_EQ(input_.mouseDelta(), glm::vec2(28, -8));
  // The pointer travels on past the window's edge: the deltas never stop at it.
  for (int i = 0; i < 20; ++i) feed(motion(320, 180, 50, 0));
  frame();
  EXPECT_EQ(input_.mouseDelta(), glm::vec2(2000, 0));
  const glm::vec2 at = input_.mousePosition();

  // A click lands off the screen and the pointer comes straight back: no look jump.
  feed(mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 320, 180));
  frame();
  EXPECT_TRUE(input_.key(KeyCode::Mouse0).held);
  EXPECT_EQ(input_.mouseDelta(), glm::vec2(0, 0));
  EXPECT_EQ(input_.mousePosition(), at);
  bool downOffScreen = false;
  for (const engine::PointerEvent& p : input_.pointerEvents())
    if (p.action == engine::PointerAction::Down)
      downOffScreen = p.position == WindowInput::kCapturedClickPoint;
  EXPECT_TRUE(downOffScreen);

  // Released, positions are the window's again.
  window_.setPointerCaptured(false);
  feed(mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 50, 30));
  frame();
  EXPECT_FALSE(input_.key(KeyCode::Mouse0).held);
  EXPECT_EQ(input_.mousePosition(), glm::vec2(100, 660));
}

}  // namespace
