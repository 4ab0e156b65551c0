/*
 * Flips the stored quality, passes it to the active renderer and refreshes the label when the
 * value differs from the one shown.
 */
#include "game/frontend/graphics_quality_switch.h"

#include <algorithm>

#include "engine/render/renderer.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "game/progress/keys.h"

namespace game {

int GraphicsQualitySwitch::value() {
  return std::clamp(engine::Prefs::get(kGraphicsQuality), 0, 1);
}

void GraphicsQualitySwitch::toggle() {
  const int next = value() == 1 ? 0 : 1;
  engine::Prefs::set(kGraphicsQuality, next);
  if (engine::Renderer* r = engine::Renderer::active()) r->scene().setQuality(next);
  show();
}

void GraphicsQualitySwitch::show() {
  const int v = value();
  if (v == shown_) return;
  if (engine::Text* t = display.get()) {
    t->setText(v == 1 ? "GRAPHICS HIGH" : "GRAPHICS LOW");
    // Recorded only once a text has received it, so a missing text is tried again next update.
    shown_ = v;
  }
}

}  // namespace game
