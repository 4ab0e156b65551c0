#include "app/window_gamepad.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input_system.h"

namespace app {
namespace {

using engine::PadAxis;
using engine::PadButton;

// SDL's buttons in its own order, as the engine's (guide, misc and paddles have no action).
PadButton padButton(Uint8 sdl) {
  switch (sdl) {
    case SDL_CONTROLLER_BUTTON_A:
      return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X:
      return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y:
      return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_BACK:
      return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_START:
      return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return PadButton::LeftStick;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return PadButton::RightStick;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return PadButton::LeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return PadButton::RightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return PadButton::DPadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return PadButton::DPadDown;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return PadButton::DPadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return PadButton::DPadRight;
    default:
      return PadButton::Count;
  }
}

struct AxisMap {
  SDL_GameControllerAxis sdl;
  PadAxis axis;
  float sign;  // SDL's stick Y grows downwards
};
constexpr AxisMap kAxes[] = {
    {SDL_CONTROLLER_AXIS_LEFTX, PadAxis::LeftX, 1.0f},
    {SDL_CONTROLLER_AXIS_LEFTY, PadAxis::LeftY, -1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTX, PadAxis::RightX, 1.0f},
    {SDL_CONTROLLER_AXIS_RIGHTY, PadAxis::RightY, -1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERLEFT, PadAxis::LeftTrigger, 1.0f},
    {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, PadAxis::RightTrigger, 1.0f},
};

float axisValue(Sint16 raw, float sign) {
  // -32768 and 32767 both reach the rim.
  const float v = raw < 0 ? static_cast<float>(raw) / 32768.0f : static_cast<float>(raw) / 32767.0f;
  return v * sign;
}

}  // namespace

WindowGamepad::~WindowGamepad() {
  close();
}

bool WindowGamepad::open(std::string& why) {
  if (open_) return true;
  // SDL's default is kept: while another window has the focus the pad's presses are not the
  // game's (focus loss has let go of everything, and nothing presses it again behind the player's
  // back).
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    why = std::string("no game controllers: ") + SDL_GetError();
    return false;
  }
  open_ = true;
  engine::Haptics::setDevice(this);
  // Pads already plugged in arrive as added events, like those plugged in later.
  return true;
}

void WindowGamepad::close() {
  if (!open_) return;
  if (engine::Haptics::device() == this) engine::Haptics::setDevice(nullptr);
  for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
  pads_.clear();
  current_ = -1;
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  open_ = false;
}

SDL_GameController* WindowGamepad::find(SDL_JoystickID id) const {
  for (SDL_GameController* pad : pads_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return pad;
  return nullptr;
}

void WindowGamepad::add(int deviceIndex) {
  if (find(SDL_JoystickGetDeviceInstanceID(deviceIndex))) return;  // seen at start and as added
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    engine::Log::warning(std::string("PAD: [") + std::to_string(deviceIndex) +
                         "] cannot open: " + SDL_GetError());
    return;
  }
  pads_.push_back(pad);
  // The pad in use stays so; a second one takes over at its first press.
  if (current_ < 0) current_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  const char* name = SDL_GameControllerName(pad);
  engine::Log::info(std::string("PAD: [") + (name ? name : "gamepad") + "] plugged in");
}

void WindowGamepad::remove(SDL_JoystickID id, engine::InputSystem* input) {
  SDL_GameController* pad = find(id);
  if (!pad) return;
  const char* name = SDL_GameControllerName(pad);
  engine::Log::info(std::string("PAD: [") + (name ? name : "gamepad") + "] unplugged");
  SDL_GameControllerClose(pad);
  std::erase(pads_, pad);
  if (id != current_) return;
  // What the pad in use held is let go; another pad, if any, takes over from its next press.
  if (input) input->setPadConnected(false);
  current_ = pads_.empty() ? -1 : SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads_[0]));
}

bool WindowGamepad::handle(const SDL_Event& e, engine::InputSystem* input) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      add(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      remove(e.cdevice.which, input);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const PadButton b = padButton(e.cbutton.button);
      const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
      // A press on another pad makes it the one in use; what the last one held is let go first.
      if (down && e.cbutton.which != current_ && find(e.cbutton.which)) {
        current_ = e.cbutton.which;
        if (input) input->setPadConnected(false);
      }
      if (input && e.cbutton.which == current_ && b != PadButton::Count)
        input->queuePadButton(b, down);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      if (!input || e.caxis.which != current_) break;
      for (const AxisMap& a : kAxes)
        if (a.sdl == e.caxis.axis) input->queuePadAxis(a.axis, axisValue(e.caxis.value, a.sign));
      break;
    }
    default:
      return false;
  }
  if (input) input->setPadConnected(!pads_.empty());
  return true;
}

bool WindowGamepad::vibrate(float strength, float seconds) {
  SDL_GameController* pad = find(current_);
  if (!pad) return false;
  const auto level = static_cast<Uint16>(std::lround(std::clamp(strength, 0.0f, 1.0f) * 65535.0f));
  const auto ms = static_cast<Uint32>(std::lround(std::max(seconds, 0.0f) * 1000.0f));
  // Not every pad has motors: SDL says so with an error, which is not the game's problem.
  return SDL_GameControllerRumble(pad, level, level, ms) == 0;
}

}  // namespace app
