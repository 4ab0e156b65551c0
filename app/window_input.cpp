// SDL event translation and the SDL-to-engine key table.
#include "app/window_input.h"

#include <array>
#include <utility>

#include "engine/input/input_system.h"

namespace app {

namespace {

using engine::KeyCode;

// Keys other than letters and digits, which map by range below.
constexpr std::array<std::pair<SDL_Keycode, KeyCode>, 26> kKeys{{
    {SDLK_SPACE, KeyCode::Space},
    {SDLK_ESCAPE, KeyCode::Escape},
    {SDLK_RETURN, KeyCode::Return},
    {SDLK_KP_ENTER, KeyCode::Return},
    {SDLK_TAB, KeyCode::Tab},
    {SDLK_BACKSPACE, KeyCode::Backspace},
    {SDLK_LSHIFT, KeyCode::LeftShift},
    {SDLK_RSHIFT, KeyCode::RightShift},
    {SDLK_LCTRL, KeyCode::LeftControl},
    {SDLK_RCTRL, KeyCode::RightControl},
    {SDLK_LALT, KeyCode::LeftAlt},
    {SDLK_RALT, KeyCode::RightAlt},
    {SDLK_UP, KeyCode::UpArrow},
    {SDLK_DOWN, KeyCode::DownArrow},
    {SDLK_LEFT, KeyCode::LeftArrow},
    {SDLK_RIGHT, KeyCode::RightArrow},
    {SDLK_F1, KeyCode::F1},
    {SDLK_F2, KeyCode::F2},
    {SDLK_F3, KeyCode::F3},
    {SDLK_F4, KeyCode::F4},
    {SDLK_F5, KeyCode::F5},
    {SDLK_F6, KeyCode::F6},
    {SDLK_F7, KeyCode::F7},
    {SDLK_F8, KeyCode::F8},
    {SDLK_F9, KeyCode::F9},
    {SDLK_F10, KeyCode::F10},
}};

// SDL numbers the middle button 2 and the right button 3, while the engine's order is left 0,
// right 1, middle 2, so the value cannot be passed through. Anything else, such as a side button,
// gives -1, which handle() drops.
int mouseButton(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      return 0;
    case SDL_BUTTON_RIGHT:
      return 1;
    case SDL_BUTTON_MIDDLE:
      return 2;
    default:
      return -1;
  }
}

}  // namespace

// The two ranges are mapped by offset, so SDLK_c becomes A + 2. This holds only while KeyCode
// keeps A to Z and Alpha0 to Alpha9 consecutive and in order.
std::optional<KeyCode> keyCodeFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key == SDLK_F11) return KeyCode::F11;
  if (key == SDLK_F12) return KeyCode::F12;
  for (const auto& [sdl, code] : kKeys)
    if (sdl == key) return code;
  return std::nullopt;
}

// Both sizes are kept at 1 or more because mouseToUi() and the captured motion divide by the
// window's size, and a size of zero would give infinite or NaN positions.
void WindowInput::setSizes(glm::ivec2 window, glm::vec2 ui) {
  window_ = glm::max(glm::vec2(window), glm::vec2(1.0f));
  ui_ = glm::max(ui, glm::vec2(1.0f));
}

// Scales by the ratio of UI to window and flips y. With a 1920x1080 window and a 1280x720 UI, the
// point (960, 270) becomes (640, 540).
glm::vec2 WindowInput::mouseToUi(int x, int y) const {
  return {static_cast<float>(x) * ui_.x / window_.x,
          (window_.y - static_cast<float>(y)) * ui_.y / window_.y};
}

// Needs no window size, since the input is already a fraction: (0.25, 0.25) on a 1280x720 UI
// becomes (320, 540).
glm::vec2 WindowInput::touchToUi(float x, float y) const {
  return {x * ui_.x, (1.0f - y) * ui_.y};
}

// The state changes before the handler runs, so a handler that asks pointerCaptured() sees the new
// value, and a nested call with the same value returns at once.
void WindowInput::setPointerCaptured(bool captured) {
  if (captured == captured_) return;
  captured_ = captured;
  if (capture_) capture_(captured);
}

// True means the event was of an input kind, not that the game received it: filtered pointers,
// unmapped buttons and key repeats return true as well.
bool WindowInput::handle(const SDL_Event& e, engine::InputSystem& input) {
  using engine::PointerAction;
  switch (e.type) {
    case SDL_MOUSEMOTION: {
      // SDL also reports fingers as a mouse; the touch events below carry them already.
      if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
      // Captured, the position SDL reports stands still: the relative motion moves the pointer
      // (y flipped, scaled like positions).
      const glm::vec2 p =
          captured_ ? mouse_ + glm::vec2(static_cast<float>(e.motion.xrel) * ui_.x / window_.x,
                                         -static_cast<float>(e.motion.yrel) * ui_.y / window_.y)
                    : mouseToUi(e.motion.x, e.motion.y);
      // A move the filter takes leaves mouse_ where it was, so captured motion made in the
      // meantime is not added up and does not arrive later as one jump.
      if (filtered(p, PointerAction::Move)) return true;
      mouse_ = p;
      input.queueMouseMove(p.x, p.y);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return true;
      const int button = mouseButton(e.button.button);
      if (button < 0) return true;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (captured_) {
        // Off the screen and straight back, in the same frame: no UI element takes the click
        // and the look does not jump.
        input.queueMouseButton(button, down, kCapturedClickPoint.x, kCapturedClickPoint.y);
        input.queueMouseMove(mouse_.x, mouse_.y);
        return true;
      }
      const glm::vec2 p = mouseToUi(e.button.x, e.button.y);
      mouse_ = p;
      // Only the left button is offered to the filter; the button test comes first, so right and
      // middle clicks never call it.
      if (button == 0 && filtered(p, down ? PointerAction::Down : PointerAction::Up)) return true;
      input.queueMouseButton(button, down, p.x, p.y);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const PointerAction action = e.type == SDL_FINGERDOWN ? PointerAction::Down
                                   : e.type == SDL_FINGERUP ? PointerAction::Up
                                                            : PointerAction::Move;
      const glm::vec2 p = touchToUi(e.tfinger.x, e.tfinger.y);
      if (filtered(p, action)) return true;
      // Finger ids are 64-bit in SDL; the low bits are unique among the fingers that are down.
      input.queueTouch(static_cast<int>(e.tfinger.fingerId & 0x7fffffff), action, p.x, p.y);
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // Repeats of a held key stop here; otherwise holding Tab would switch the capture on and off
      // with each repeat.
      if (e.key.repeat) return true;
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_TAB) setPointerCaptured(!captured_);
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) setPointerCaptured(false);
      if (auto code = keyCodeFromSdl(e.key.keysym.sym))
        input.queueKey(*code, e.type == SDL_KEYDOWN);
      return true;
    }
    default:
      return false;
  }
}

}  // namespace app
