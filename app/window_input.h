// Turns the window's SDL events into engine input: the mouse as the primary pointer, fingers as
// touches (each by its own id), keys through a table. Positions are converted from the window's
// coordinates (top-left origin) into UI units (bottom-left origin), which may differ from the
// window's pixels when the UI is scaled.
//
// Pointer capture: Tab toggles it and Escape releases it (both keys still reach the game, so
// Escape pauses as before). While captured the mouse's relative motion moves a virtual pointer,
// so the input system sees it as mouse deltas however far the mouse travels, and clicks land on a
// point off the screen: they count as clicks on the free area (the view fires) and never press
// a button that happens to lie under the virtual pointer.
#pragma once

#include <functional>
#include <optional>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/key_code.h"
#include "engine/input/pointer_event.h"

namespace engine {
class InputSystem;
}

namespace app {

// The engine key for an SDL key, or empty for keys the game has no code for.
std::optional<engine::KeyCode> keyCodeFromSdl(SDL_Keycode key);

class WindowInput {
 public:
  // Sees each pointer event (UI units) before the game does; true keeps it from the game (an ad
  // covering the screen takes the taps).
  using PointerFilter = std::function<bool(glm::vec2 point, engine::PointerAction action)>;
  // Grabs or lets go of the mouse (relative mode, the look without a button held).
  using CaptureHandler = std::function<void(bool captured)>;
  // Where clicks land while the pointer is captured, in UI units.
  static constexpr glm::vec2 kCapturedClickPoint{-10000.0f, -10000.0f};

  // `window` in SDL window coordinates (what mouse events use), `ui` in UI units.
  void setSizes(glm::ivec2 window, glm::vec2 ui);
  void setPointerFilter(PointerFilter filter) { filter_ = std::move(filter); }
  void setCaptureHandler(CaptureHandler handler) { capture_ = std::move(handler); }

  bool pointerCaptured() const { return captured_; }
  // Tells the handler only on a change.
  void setPointerCaptured(bool captured);

  // Feeds one event to `input`. True when the event was input (pointer, touch or key).
  bool handle(const SDL_Event& event, engine::InputSystem& input);

  glm::vec2 mouseToUi(int x, int y) const;
  // SDL touch coordinates are normalized 0..1 from the top-left corner.
  glm::vec2 touchToUi(float x, float y) const;

 private:
  bool filtered(glm::vec2 p, engine::PointerAction a) const { return filter_ && filter_(p, a); }

  glm::vec2 window_{1280.0f, 720.0f};
  glm::vec2 ui_{1280.0f, 720.0f};
  PointerFilter filter_;
  CaptureHandler capture_;
  bool captured_ = false;
  glm::vec2 mouse_{0.0f};  // the last pointer position fed to the game, UI units
};

}  // namespace app
