// The simulated ad networks on screen: the full-screen ad that is up (with its close button and
// a progress bar for the watching time) and the banners, drawn as overlays over the game. While a
// full-screen ad is up it takes every tap, as a real one does; a tap released on its close button
// closes it.
#pragma once

#include <glm/glm.hpp>

#include "engine/input/pointer_event.h"
#include "engine/ui/rect.h"

namespace engine {
class UiPainter;
}

namespace app {

class WindowAds {
 public:
  // Draws the banners and the full-screen ad of the running engine's simulation, if any.
  static void draw(engine::UiPainter& painter);
  // True when the pointer event belongs to the ad (so the game does not see it).
  static bool consume(glm::vec2 point, engine::PointerAction action);
  // Where the close button sits on a UI of this size.
  static engine::Rect closeButton(glm::vec2 screen);
};

}  // namespace app
