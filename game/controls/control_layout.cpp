#include "game/controls/control_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/store/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

// A stored factor held within its range; a damaged value (not a number) reads as the absent one.
float storedFactor(const Key<float>& key, float lo, float hi) {
  const float v = engine::Prefs::get(key);
  return std::isfinite(v) ? std::clamp(v, lo, hi) : key.absent;
}

}  // namespace

float layoutScale() {
  return storedFactor(kLayoutScale, kMinLayoutScale, kMaxLayoutScale);
}

float layoutOpacity() {
  return storedFactor(kLayoutOpacity, kMinLayoutOpacity, kMaxLayoutOpacity);
}

void ControlLayout::captureLook(engine::GameObject& o) {
  look_ = Look{};
  look_.captured = true;
  look_.object = &o;
  if (auto* rect = o.getComponent<engine::RectTransform>())
    look_.rects.push_back({rect, rect->sizeDelta()});
  // The stick's knob grows with its base; the stretched caption follows its control by itself.
  for (engine::GameObject* child : o.children())
    if (auto* rect = child->getComponent<engine::RectTransform>(); rect && !rect->stretched())
      look_.rects.push_back({rect, rect->sizeDelta()});
  std::vector<engine::Graphic*> graphics;
  o.getComponentsInChildren(graphics, true);
  for (engine::Graphic* g : graphics) look_.graphics.push_back({g, g->color()});
}

void ControlLayout::applyLook(engine::GameObject& o) {
  if (!look_.captured || look_.object.get() != &o) captureLook(o);
  const float scale = layoutScale();
  const float opacity = layoutOpacity();
  if (scale != look_.scale) {
    look_.scale = scale;
    // Resizing re-applies the anchors: the scene's place for a default control, and the stored
    // one is put back below for a customized control.
    for (auto& [rect, base] : look_.rects)
      if (engine::RectTransform* r = rect.get()) r->setSizeDelta(base * scale);
  }
  if (opacity != look_.opacity) {
    look_.opacity = opacity;
    for (auto& [graphic, base] : look_.graphics)
      if (engine::Graphic* g = graphic.get())
        g->setColor({base.r, base.g, base.b, base.a * opacity});
  }
}

void ControlLayout::restore() {
  engine::GameObject* o = object_.get();
  if (o) applyLook(*o);
  // Compared exactly: "True" or an empty string leave the control where the scene put it.
  if (engine::Prefs::get(keys_->flag) != kCustomizedFlag) {
    // The layout was reset (or cancelled) while this control was customized: back to the scene's
    // place, which its anchors give.
    if (applied_ && o)
      if (auto* rect = o->getComponent<engine::RectTransform>()) rect->apply();
    applied_ = false;
    return;
  }
  ButtonPosition = {engine::Prefs::get(keys_->x), engine::Prefs::get(keys_->y),
                    engine::Prefs::get(keys_->z)};
  if (o) {
    o->transform().setPosition({ButtonPosition[0], ButtonPosition[1], ButtonPosition[2]});
    applied_ = true;
  }
}

}  // namespace game
