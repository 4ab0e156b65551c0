// The desktop's gamepads through SDL's game-controller layer: it opens each controller as it is
// plugged in and closes it as it goes, feeds the one in use (the last one pressed or moved) into
// the engine's pad state, and is the device's haptics while it is open: a pulse is the pad's
// rumble.
//
// Axis values come as SDL reports them (stick Y positive downwards, -32768..32767) and go to the
// engine as -1..1 with up positive; the triggers as 0..1.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "engine/platform/haptics.h"

namespace engine {
class InputSystem;
}

namespace app {

class WindowGamepad final : public engine::Haptics {
 public:
  WindowGamepad() = default;
  ~WindowGamepad() override;
  WindowGamepad(const WindowGamepad&) = delete;
  WindowGamepad& operator=(const WindowGamepad&) = delete;

  // Starts SDL's controller layer and becomes the device's haptics. False, with SDL's reason,
  // when the layer cannot start (the game then plays without pads).
  bool open(std::string& why);
  void close();

  // Feeds one event to `input` (and tells it whether a pad is plugged in); with no input (a
  // script run, which ignores the real devices) pads are still opened and closed. True when the
  // event was a controller's.
  bool handle(const SDL_Event& event, engine::InputSystem* input);

  int padCount() const { return static_cast<int>(pads_.size()); }
  bool vibrate(float strength, float seconds) override;

 private:
  SDL_GameController* find(SDL_JoystickID id) const;
  void add(int deviceIndex);
  void remove(SDL_JoystickID id, engine::InputSystem* input);

  bool open_ = false;
  std::vector<SDL_GameController*> pads_;
  SDL_JoystickID current_ = -1;  // the pad last used: it rumbles, and its input counts
};

}  // namespace app
