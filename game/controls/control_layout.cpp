#include "game/controls/control_layout.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/store/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/controls/layout_editor.h"

namespace game {

namespace {

// The smallest side a touch target keeps at the smallest size factor.
constexpr float kMinTarget = 44.0f;

std::string pixels(glm::vec2 p) {
  std::ostringstream out;
  out << '(' << p.x << ", " << p.y << ')';
  return out.str();
}

// "1280x670 at (0, 0)": the safe area's size and where it starts.
std::string areaText(const engine::Rect& r) {
  return std::to_string(static_cast<int>(r.size.x)) + "x" +
         std::to_string(static_cast<int>(r.size.y)) + " at " + pixels(r.min);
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

engine::Rect layoutSafeArea() {
  const engine::Engine* e = engine::Engine::currentOrNull();
  if (!e) return {};
  const float w = static_cast<float>(e->screenWidth());
  const float h = static_cast<float>(e->screenHeight());
  const float bottom = std::clamp(static_cast<float>(e->stripsBottom()), 0.0f, h);
  const float top = std::clamp(static_cast<float>(e->stripsTop()), 0.0f, h - bottom);
  return {{0.0f, bottom}, {w, h - bottom - top}};
}

glm::vec2 keptInside(glm::vec2 at, glm::vec2 size, glm::vec2 pivot, const engine::Rect& safe) {
  const glm::vec2 lo = safe.min + size * pivot;
  const glm::vec2 hi = glm::max(lo, safe.max() - size * (glm::vec2(1.0f) - pivot));
  return glm::clamp(at, lo, hi);
}

void ControlLayout::captureLook(engine::GameObject& o) {
  look_ = Look{};
  look_.captured = true;
  look_.object = &o;
  if (auto* rect = o.getComponent<engine::RectTransform>()) {
    look_.rects.push_back({rect, rect->sizeDelta()});
    if (!rect->stretched()) look_.anchored = rect->anchoredPosition();
  }
  // The stick's knob grows with its base; the stretched caption follows its control by itself.
  for (engine::GameObject* child : o.children())
    if (auto* rect = child->getComponent<engine::RectTransform>(); rect && !rect->stretched())
      look_.rects.push_back({rect, rect->sizeDelta()});
  std::vector<engine::Graphic*> graphics;
  o.getComponentsInChildren(graphics, true);
  for (engine::Graphic* g : graphics) look_.graphics.push_back({g, g->color()});
  std::vector<engine::Text*> texts;
  o.getComponentsInChildren(texts, true);
  for (engine::Text* t : texts) look_.texts.push_back({t, t->fontSize()});
}

void ControlLayout::applyLook(engine::GameObject& o) {
  if (!look_.captured || look_.object.get() != &o) captureLook(o);
  const float scale = shownScale();
  const float opacity = layoutOpacity();
  if (scale != look_.scale) {
    look_.scale = scale;
    // Resizing re-applies the anchors: the scene's place for a default control, and the stored
    // one is put back below for a customized control. The control itself stays a target a
    // finger can hit (44x44 at the least) at the smallest size.
    for (std::size_t i = 0; i < look_.rects.size(); ++i)
      if (engine::RectTransform* r = look_.rects[i].first.get()) {
        const glm::vec2 size = look_.rects[i].second * scale;
        if (&r->gameObject() != &o) {
          r->setSizeDelta(size);
          continue;
        }
        r->setSizeDelta(glm::max(size, glm::min(look_.rects[i].second, glm::vec2(kMinTarget))));
        if (look_.anchored) r->setAnchoredPosition(*look_.anchored * scale);
      }
    for (auto& [text, base] : look_.texts)
      if (engine::Text* t = text.get())
        t->setFontSize(
            std::max(1, static_cast<int>(std::lround(static_cast<float>(base) * scale))));
  }
  if (opacity != look_.opacity) {
    look_.opacity = opacity;
    for (auto& [graphic, base] : look_.graphics)
      if (engine::Graphic* g = graphic.get())
        g->setColor({base.r, base.g, base.b, base.a * opacity});
  }
}

bool ControlLayout::firstWarning() {
  if (warnedBadPosition_) return false;
  // The real control and its previews read the same keys: one line per control and scene.
  bool warned = false, dragged = false;
  engine::Engine::current().forEachComponent([&](engine::Component& c) {
    if (auto* other = dynamic_cast<ControlLayout*>(&c); other && other->keys_ == keys_) {
      warned = warned || other->warnedBadPosition_;
      dragged = dragged || other->dragging_;
    }
  });
  if (dragged) return false;  // asked again once the drag is over
  warnedBadPosition_ = true;
  return !warned;
}

std::optional<ControlLayout::Held> ControlLayout::holdInside(engine::GameObject& o) {
  const auto* rt = o.getComponent<engine::RectTransform>();
  const engine::Rect safe = layoutSafeArea();
  if (!rt || safe.size.x <= 0.0f || safe.size.y <= 0.0f) return std::nullopt;
  const glm::vec3 p = o.transform().position();
  const glm::vec2 at(p.x, p.y);
  glm::vec2 to = keptInside(at, rt->size(), rt->pivot(), safe);
  if (to == at) return std::nullopt;
  const glm::vec2 offset = rt->size() * rt->pivot();
  const engine::Rect held{to - offset, rt->size()};
  std::vector<engine::Rect> others = othersShown();
  Shown& c = shown_;
  if (!c.asideValid || c.held != held || c.safe != safe || c.others != others) {
    c.asideMin = freePlace(held, others, safe);
    c.asideValid = true;
    c.held = held;
    c.safe = safe;
    c.others = std::move(others);
  }
  to = c.asideMin + offset;
  o.transform().setPosition({to.x, to.y, p.z});
  return Held{at, to};
}

const std::vector<engine::Ref<ControlLayout>>& ControlLayout::family() {
  if (!shown_.familyFound) {
    shown_.familyFound = true;
    engine::Engine::current().forEachComponent([&](engine::Component& c) {
      auto* other = dynamic_cast<ControlLayout*>(&c);
      if (!other || other == this || other->isPreview() != isPreview()) return;
      if (engine::GameObject* go = other->object_.get(); go && go != object_.get())
        shown_.family.push_back(other);
    });
  }
  return shown_.family;
}

std::vector<engine::Rect> ControlLayout::othersShown() {
  std::vector<engine::Rect> out;
  for (const engine::Ref<ControlLayout>& ref : family())
    if (const ControlLayout* other = ref.get())
      if (const engine::GameObject* go = other->object_.get(); go && go->activeInHierarchy())
        if (const auto* rt = go->getComponent<engine::RectTransform>())
          out.push_back(rt->screenRect());
  return out;
}

std::optional<ControlLayout::Placement> ControlLayout::placement() const {
  const engine::GameObject* o = object_.get();
  const auto* rt = o ? o->getComponent<engine::RectTransform>() : nullptr;
  if (!rt || rt->stretched()) return std::nullopt;
  const bool own = look_.captured && look_.object.get() == o && !look_.rects.empty() &&
                   look_.rects.front().first.get() == rt;
  // Not restored yet: nothing has scaled it so far.
  const glm::vec2 size = own ? look_.rects.front().second : rt->sizeDelta();
  const glm::vec2 offset = own && look_.anchored ? *look_.anchored : rt->anchoredPosition();
  if (engine::Prefs::get(keys_->flag) == kCustomizedFlag) {
    const float x = engine::Prefs::get(keys_->x), y = engine::Prefs::get(keys_->y);
    if (std::isfinite(x) && std::isfinite(y))
      return Placement{{x, y}, glm::vec2(0.0f), size, rt->pivot()};
  }
  const engine::Rect parent = engine::RectTransform::parentRect(*o);
  return Placement{parent.min + parent.size * rt->anchorMin(), offset, size, rt->pivot()};
}

namespace {

bool rectsOverlap(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

// Controls (anchor, offset, size at 1, pivot point: Placement's fields) whose rectangles at
// `scale` overlap another or reach out of `safe`, counted.
int faultsAt(const std::vector<glm::vec2>& inputs, float scale, const engine::Rect& safe) {
  std::vector<engine::Rect> rects;
  for (std::size_t i = 0; i + 3 < inputs.size(); i += 4) {
    const glm::vec2 base = inputs[i + 2];
    const glm::vec2 size = glm::max(base * scale, glm::min(base, glm::vec2(kMinTarget)));
    rects.push_back({inputs[i] + inputs[i + 1] * scale - size * inputs[i + 3], size});
  }
  constexpr float kSlack = 0.01f;
  int faults = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const engine::Rect& r = rects[i];
    if (r.min.x < safe.min.x - kSlack || r.min.y < safe.min.y - kSlack ||
        r.max().x > safe.max().x + kSlack || r.max().y > safe.max().y + kSlack)
      ++faults;
    for (std::size_t j = i + 1; j < rects.size(); ++j)
      if (rectsOverlap(r, rects[j])) ++faults;
  }
  return faults;
}

}  // namespace

float ControlLayout::shownScale() {
  const float stored = layoutScale();
  // Only what a size factor above 100% brings is mended: a layout at its own size or smaller is
  // shown at the stored factor whatever it holds (holdInside shows a control stored off the safe
  // area inside it).
  if (stored <= 1.0f) return stored;
  const engine::Rect safe = layoutSafeArea();
  Shown& c = shown_;
  // One control of the family works it out each frame, for all of them.
  const std::uint64_t frame = engine::Time::frameCount();
  if (c.scaleValid && c.scaleFrame == frame && c.storedScale == stored && c.scaleSafe == safe)
    return c.fittedScale;
  // While a preview is dragged the size holds: it would otherwise change under the finger.
  bool dragged = dragging_;
  for (const engine::Ref<ControlLayout>& ref : family())
    if (const ControlLayout* other = ref.get()) dragged = dragged || other->dragging_;
  if (dragged && c.scaleValid) return c.fittedScale;
  // Into a buffer kept between frames: a frame where nothing changed allocates nothing.
  std::vector<glm::vec2>& inputs = c.scratch;
  inputs.clear();
  const auto add = [&](const ControlLayout& m) {
    if (const auto p = m.placement()) {
      inputs.push_back(p->anchor);
      inputs.push_back(p->offset);
      inputs.push_back(p->size);
      inputs.push_back(p->pivot);
    }
  };
  add(*this);
  for (const engine::Ref<ControlLayout>& ref : family())
    if (const ControlLayout* other = ref.get()) add(*other);
  const auto share = [&] {
    c.scaleFrame = frame;
    for (const engine::Ref<ControlLayout>& ref : family())
      if (ControlLayout* other = ref.get()) {
        Shown& o = other->shown_;
        o.scaleValid = true;
        o.scaleFrame = frame;
        o.storedScale = stored;
        o.scaleSafe = safe;
        o.fittedScale = c.fittedScale;
      }
    return c.fittedScale;
  };
  if (c.scaleValid && c.storedScale == stored && c.scaleSafe == safe && c.scaleInputs == inputs)
    return share();
  c.scaleValid = true;
  c.storedScale = stored;
  c.scaleSafe = safe;
  c.scaleInputs = inputs;
  c.fittedScale = stored;
  const float least = 1.0f;
  if (safe.size.x <= 0.0f || safe.size.y <= 0.0f) return share();
  // The faults grow with the size (the rectangles grow away from their anchors), so the
  // largest factor with no more of them than at 100% is found by
  // halving, to 1%; the factor found has no more of them than that in any case.
  const int floor = faultsAt(inputs, least, safe);
  if (faultsAt(inputs, stored, safe) <= floor) return share();
  int lo = static_cast<int>(std::lround(least * 100.0f));
  int hi = static_cast<int>(std::floor(stored * 100.0f));
  while (lo < hi) {
    const int mid = (lo + hi + 1) / 2;
    if (faultsAt(inputs, static_cast<float>(mid) / 100.0f, safe) <= floor)
      lo = mid;
    else
      hi = mid - 1;
  }
  c.fittedScale = std::max(least, static_cast<float>(lo) / 100.0f);
  bool warned = warnedScale_;
  for (const engine::Ref<ControlLayout>& ref : family())
    if (const ControlLayout* other = ref.get()) warned = warned || other->warnedScale_;
  if (!warned) {
    warnedScale_ = true;
    engine::Log::warning(
        "CONTROLS: " + std::string(isPreview() ? "the previews" : "the controls") +
        " do not fit the " + areaText(safe) + " safe area at " +
        std::to_string(static_cast<int>(std::lround(stored * 100.0f))) + "% size; shown at " +
        std::to_string(static_cast<int>(std::lround(c.fittedScale * 100.0f))) + "%");
  }
  return share();
}

void ControlLayout::restore() {
  engine::GameObject* o = object_.get();
  if (o) applyLook(*o);
  // Compared exactly: "True" or an empty string leave the control where the scene put it.
  if (engine::Prefs::get(keys_->flag) != kCustomizedFlag) {
    backToSceneDefault();
    // A scene's place can reach past a small screen or a banner at a large size factor.
    if (o && !dragging_)
      if (const auto held = holdInside(*o)) {
        applied_ = true;  // the anchors put it back first next time
        if (firstWarning()) {
          const engine::Rect safe = layoutSafeArea();
          engine::Log::warning("CONTROLS: [" + std::string(keys_->control) + "] does not fit the " +
                               areaText(safe) + " safe area at its default place " +
                               pixels(held->from) + "; shown at " + pixels(held->to));
        }
      }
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
    backToSceneDefault();
    if (o) {
      if (holdInside(*o)) applied_ = true;
      const glm::vec3 p = o->transform().position();
      ButtonPosition = {p.x, p.y, p.z};
    }
    return;
  }
  ButtonPosition = {x, y, z};
  if (!o) return;
  o->transform().setPosition({x, y, z});
  applied_ = true;
  // A place where all of the control fits is shown as stored. Elsewhere (stored on a larger
  // screen, a larger size since, a banner's strip, an edited store) the control is shown at the
  // nearest place where a finger reaches all of it; a drag shows where the pointer is.
  if (dragging_) return;
  if (const auto held = holdInside(*o)) {
    ButtonPosition = {held->to.x, held->to.y, z};
    if (firstWarning()) {
      engine::Log::warning("CONTROLS: [" + std::string(keys_->control) + "] stored position " +
                           pixels(held->from) + " does not fit the " + areaText(layoutSafeArea()) +
                           " safe area; shown at " + pixels(held->to));
    }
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
