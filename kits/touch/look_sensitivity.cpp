/*
 * Both settings components follow one path: a button handler writes the preference store, then
 * apply() reads it back through value(), copies it into TouchAxes and refreshes the label. Awake
 * and update run the same apply(), so the store stays the source of the setting. The shown_ fields
 * remember only what the label last displayed.
 */
#include "kits/touch/look_sensitivity.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/text.h"
#include "kits/touch/touch_axes.h"

namespace touch {

float LookSensitivity::value() const {
  const float v = storeKey ? engine::Prefs::get(*storeKey) : defaultValue;
  // Clamping alone would let a NaN through and turn an infinity into a limit.
  if (!std::isfinite(v)) return defaultValue;
  return std::clamp(v, minValue, maxValue);
}

void LookSensitivity::set(float v) {
  if (!std::isfinite(v)) return;
  // With the default step of 0.25, 1.1 is 4.4 steps, rounds to 4 and is stored as 1.0.
  v = std::clamp(v, minValue, maxValue);
  // Steps stay on the grid they were made on (no 1.0000001 after four steps up and down).
  if (step > 0.0f) v = std::round(v / step) * step;
  if (storeKey) engine::Prefs::set(*storeKey, v);
  apply();
}

void LookSensitivity::awake() {
  apply();
}

void LookSensitivity::update() {
  apply();
}

void LookSensitivity::apply() {
  const float v = value();
  if (engine::Engine* e = engine::Engine::currentOrNull())
    if (TouchAxes* axes = e->system<TouchAxes>())
      (applies == Applies::Aim ? axes->aimLookSensitivity : axes->lookSensitivity) = v;
  if (engine::Text* t = display.get(); t && v != shown_) {
    shown_ = v;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
    t->setText(buf);
  }
}

bool LookInvert::value() const {
  return storeKey && std::clamp(engine::Prefs::get(*storeKey), 0, 1) == 1;
}

void LookInvert::toggle() {
  if (storeKey) engine::Prefs::set(*storeKey, value() ? 0 : 1);
  apply();
}

void LookInvert::apply() {
  const bool on = value();
  if (engine::Engine* e = engine::Engine::currentOrNull())
    if (TouchAxes* axes = e->system<TouchAxes>()) axes->invertLook = on;
  // shown_ starts at -1, neither 0 nor 1, so the first apply() with a text writes the label.
  if (engine::Text* t = display.get(); t && static_cast<int>(on) != shown_) {
    shown_ = on;
    t->setText(on ? "INVERT ON" : "INVERT OFF");
  }
}

}  // namespace touch
