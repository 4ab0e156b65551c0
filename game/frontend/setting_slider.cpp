/*
 * Turns a touch position or a gamepad step into a stored setting and paints the result back. Both
 * inputs end in set(), which clamps, snaps, stores, notifies and redraws in that order, so the
 * callback can already read the new value from the store. show() also runs from update(), so a
 * value changed elsewhere in the store appears as well.
 */
#include "game/frontend/setting_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace game {

float SettingSlider::value() const {
  const float v = storeKey ? engine::Prefs::get(*storeKey) : minValue;
  // Tested apart because clamp compares, and every comparison with not-a-number is false, so it
  // would pass through.
  if (std::isnan(v)) return std::clamp(storeKey->absent, minValue, maxValue);
  return std::clamp(v, minValue, maxValue);
}

void SettingSlider::set(float v) {
  if (std::isnan(v)) return;
  v = std::clamp(v, minValue, maxValue);
  // Steps count from minValue. With a range of 0 to 1 and a step of 0.6, 1 rounds to two steps,
  // 1.2, hence the second clamp.
  if (step > 0.0f)
    v = std::clamp(minValue + std::round((v - minValue) / step) * step, minValue, maxValue);
  if (storeKey) engine::Prefs::set(*storeKey, v);
  if (changed) changed(v);
  show();
}

std::string SettingSlider::text() const {
  const float v = value();
  char buf[16];
  if (format == Format::Factor)
    std::snprintf(buf, sizeof buf, "%.2fx", static_cast<double>(v));
  else
    std::snprintf(buf, sizeof buf, "%d%%", static_cast<int>(std::lround(v * 100.0f)));
  return buf;
}

void SettingSlider::onPointerDown(const engine::PointerEventData& data) {
  setAt(data.position.x);
}

void SettingSlider::onDrag(const engine::PointerEventData& data) {
  setAt(data.position.x);
}

bool SettingSlider::padStep(int direction) {
  const float before = value();
  const float by = step > 0.0f ? step : (maxValue - minValue) / 20.0f;
  set(before + static_cast<float>(direction) * by);
  // False at the end of the range, where the clamp leaves the value as it was.
  return value() != before;
}

void SettingSlider::setAt(float screenX) {
  const auto* rect = getComponent<engine::RectTransform>();
  if (!rect || rect->size().x <= 0.0f) return;
  const engine::Rect r = rect->screenRect();
  const float along = std::clamp((screenX - r.min.x) / r.size.x, 0.0f, 1.0f);
  set(minValue + along * (maxValue - minValue));
}

void SettingSlider::show() {
  const float v = value();
  if (v == shown_) return;
  shown_ = v;
  const float along = maxValue > minValue ? (v - minValue) / (maxValue - minValue) : 0.0f;
  if (engine::Image* f = fill.get()) f->setFillAmount(along);
  if (engine::RectTransform* k = knob.get()) k->setAnchor({along, 0.5f});
  if (engine::Text* t = display.get()) t->setText(text());
}

}  // namespace game
