#include "game/controls/control_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace game {

namespace {

std::string pixels(float x, float y) {
  std::ostringstream out;
  out << '(' << x << ", " << y << ')';
  return out.str();
}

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

bool ControlLayout::firstWarning() const {
  if (warnedBadPosition_) return false;
  // The real control and its previews read the same keys: one line per control and scene.
  bool warned = false;
  engine::Engine::current().forEachComponent([&](engine::Component& c) {
    if (auto* other = dynamic_cast<ControlLayout*>(&c))
      warned = warned || (other->keys_ == keys_ && other->warnedBadPosition_);
  });
  return !warned;
}

void ControlLayout::restore() {
  engine::GameObject* o = object_.get();
  if (o) applyLook(*o);
  // Compared exactly: "True" or an empty string leave the control where the scene put it.
  if (engine::Prefs::get(keys_->flag) != kCustomizedFlag) {
    backToSceneDefault();
    return;
  }
  const float x = engine::Prefs::get(keys_->x);
  const float y = engine::Prefs::get(keys_->y);
  const float z = engine::Prefs::get(keys_->z);
  // A damaged or edited store may hold anything. Only what is shown is mended: the stored keys
  // stay as they are, and each control says so once in its scene.
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) {
    // No place at all: the control stays at the scene's default place.
    if (firstWarning())
      engine::Log::warning("CONTROLS: [" + std::string(keys_->control) +
                           "] stored position is not a number; shown at its default place");
    warnedBadPosition_ = true;
    backToSceneDefault();
    if (o) {
      const glm::vec3 p = o->transform().position();
      ButtonPosition = {p.x, p.y, p.z};
    }
    return;
  }
  // A place off the screen (the pivot outside it, which no drag stores): the control is shown
  // at the nearest place where all of it is on the screen, so a finger reaches it. A pivot on
  // the screen is shown as stored.
  float shownX = x, shownY = y;
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  if (w > 0.0f && h > 0.0f && (x < 0.0f || x > w || y < 0.0f || y > h)) {
    glm::vec2 lo(0.0f), hi(w, h);
    if (const auto* rt = o ? o->getComponent<engine::RectTransform>() : nullptr) {
      const glm::vec2 size = glm::min(rt->size(), glm::vec2(w, h));
      lo = size * rt->pivot();
      hi = glm::vec2(w, h) - size * (glm::vec2(1.0f) - rt->pivot());
    }
    shownX = std::clamp(x, lo.x, hi.x);
    shownY = std::clamp(y, lo.y, hi.y);
  }
  if ((shownX != x || shownY != y) && !warnedBadPosition_) {
    if (firstWarning())
      engine::Log::warning("CONTROLS: [" + std::string(keys_->control) + "] stored position " +
                           pixels(x, y) + " is off the " + std::to_string(int(w)) + "x" +
                           std::to_string(int(h)) + " screen; shown at " + pixels(shownX, shownY));
    warnedBadPosition_ = true;
  }
  ButtonPosition = {shownX, shownY, z};
  if (o) {
    o->transform().setPosition({shownX, shownY, z});
    applied_ = true;
  }
}

void ControlLayout::backToSceneDefault() {
  // The layout was reset (or cancelled) while this control was customized: back to the scene's
  // place, which its anchors give.
  if (applied_)
    if (engine::GameObject* o = object_.get())
      if (auto* rect = o->getComponent<engine::RectTransform>()) rect->apply();
  applied_ = false;
}

}  // namespace game
