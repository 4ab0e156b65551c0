/*
 * Rewrites the stored layout of the touch controls and can take those changes back. onEnable
 * copies the stored flags, positions, size and opacity into opened_, and LayoutCancel later
 * compares the store with that copy, so it does nothing until onEnable has run. Mirroring moves
 * the previews as well as writing their keys, while the other handlers only write keys. update
 * polls the store and refreshes the two percentage texts. freePlace stands apart: it searches with
 * plain rectangles and touches neither the store nor the editor.
 */
#include "game/controls/layout_editor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/controls/control_layout.h"

namespace game {

namespace {

// Strict comparisons: rectangles that merely share an edge do not overlap, so controls may sit
// flush.
bool overlaps(const engine::Rect& a, const engine::Rect& b) {
  return a.min.x < b.max().x && b.min.x < a.max().x && a.min.y < b.max().y && b.min.y < a.max().y;
}

bool inside(const engine::Rect& r, const engine::Rect& safe) {
  return r.min.x >= safe.min.x && r.min.y >= safe.min.y && r.max().x <= safe.max().x &&
         r.max().y <= safe.max().y;
}

// The upper bound is raised to safe.min when r is larger than the safe area, which keeps the
// clamp's bounds in order. With safe from 0 to 1000 and a width of 1200, the bound -200 becomes 0
// and r starts at 0.
glm::vec2 heldInside(const engine::Rect& r, const engine::Rect& safe) {
  const glm::vec2 hi = glm::max(safe.min, safe.max() - r.size);
  return glm::clamp(r.min, safe.min, hi);
}

void storePosition(const ControlKeys& keys, glm::vec3 p) {
  engine::Prefs::set(keys.flag, kCustomizedFlag);
  engine::Prefs::set(keys.x, p.x);
  engine::Prefs::set(keys.y, p.y);
  engine::Prefs::set(keys.z, p.z);
}

// Rounded, not cut off, so a product just under 110 still reads 110%.
std::string percent(float v) {
  return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}

}  // namespace

glm::vec2 freePlace(engine::Rect mine, const std::vector<engine::Rect>& others, engine::Rect safe) {
  const auto isFree = [&](glm::vec2 at) {
    const engine::Rect r{at, mine.size};
    if (!inside(r, safe)) return false;
    for (const engine::Rect& o : others)
      if (overlaps(r, o)) return false;
    return true;
  };
  const glm::vec2 start = heldInside(mine, safe);
  // The exact drop point is tried before the grid, so a valid place is never shifted.
  if (isFree(mine.min)) return mine.min;
  // Rings of growing radius around where it was dropped; the first ring with a free place holds
  // the nearest one (to within a grid step), and the nearest on it wins.
  constexpr float kStep = 8.0f;
  // Enough rings to cross the safe area from any start: a longer side of 1000 gives 125 + 1 = 126
  // rings, reaching 1008 pixels.
  const int rings = static_cast<int>(std::ceil(std::max(safe.size.x, safe.size.y) / kStep)) + 1;
  for (int ring = 0; ring <= rings; ++ring) {
    float best = std::numeric_limits<float>::max();
    glm::vec2 bestAt{};
    for (int i = -ring; i <= ring; ++i) {
      for (int j = -ring; j <= ring; ++j) {
        // Only the ring's edge is tested, since smaller rings covered the interior: ring 2 tests
        // 16 of its 25 points.
        if (std::max(std::abs(i), std::abs(j)) != ring) continue;
        const glm::vec2 at = start + kStep * glm::vec2(i, j);
        if (!isFree(at)) continue;
        // Measured from the original place, which differs from start when the rectangle lay
        // outside the safe area.
        const float d = glm::length(at - mine.min);
        if (d < best) {
          best = d;
          bestAt = at;
        }
      }
    }
    if (best < std::numeric_limits<float>::max()) return bestAt;
  }
  // No grid place was free: the result may still overlap another control.
  return start;
}

void LayoutEditor::onEnable() {
  opened_.taken = true;
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    const ControlKeys& k = kControlKeys[i];
    opened_.controls[i] = {std::string(engine::Prefs::get(k.flag)), engine::Prefs::get(k.x),
                           engine::Prefs::get(k.y), engine::Prefs::get(k.z)};
  }
  opened_.scale = layoutScale();
  opened_.opacity = layoutOpacity();
}

void LayoutEditor::LayoutReset() {
  for (const ControlKeys& k : kControlKeys)
    if (engine::Prefs::get(k.flag) == kCustomizedFlag)
      engine::Prefs::set(k.flag, std::string_view{});
}

void LayoutEditor::LayoutMirror() {
  const float w = static_cast<float>(engine::Screen::width());
  const engine::Rect safe = layoutSafeArea();
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    engine::GameObject* preview = previews[i].get();
    auto* rect = preview ? preview->getComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    const engine::Rect r = rect->screenRect();
    // The old right edge becomes the new left one: on a screen 1000 wide, 100 to 250 becomes 750
    // to 900.
    engine::Rect mirrored{{w - r.max().x, r.min.y}, r.size};
    mirrored.min = heldInside(mirrored, safe);
    const glm::vec3 p = preview->transform().position();
    // The position is the pivot, not the corner, so its offset within the rectangle is carried
    // over: a pivot at 175 in that example goes to 750 + 75 = 825.
    const glm::vec3 to{mirrored.min.x + (p.x - r.min.x), mirrored.min.y + (p.y - r.min.y), p.z};
    preview->transform().setPosition(to);
    storePosition(kControlKeys[i], to);
  }
}

void LayoutEditor::LayoutCancel() {
  // Without a snapshot the default empty flags would be written over the stored ones.
  if (!opened_.taken) return;
  for (std::size_t i = 0; i < kControlKeys.size(); ++i) {
    const ControlKeys& k = kControlKeys[i];
    const StoredControl& c = opened_.controls[i];
    // Only what changed is written, so keys the panel never touched stay as they are (an absent
    // key stays absent).
    if (engine::Prefs::get(k.flag) != c.flag) engine::Prefs::set(k.flag, c.flag);
    // Coordinates count only under a set flag, so for other controls clearing the flag is enough.
    if (c.flag != kCustomizedFlag) continue;
    if (engine::Prefs::get(k.x) != c.x) engine::Prefs::set(k.x, c.x);
    if (engine::Prefs::get(k.y) != c.y) engine::Prefs::set(k.y, c.y);
    if (engine::Prefs::get(k.z) != c.z) engine::Prefs::set(k.z, c.z);
  }
  if (layoutScale() != opened_.scale) setScale(opened_.scale);
  if (layoutOpacity() != opened_.opacity) setOpacity(opened_.opacity);
}

void LayoutEditor::setScale(float v) {
  engine::Prefs::set(kLayoutScale, std::clamp(v, kMinLayoutScale, kMaxLayoutScale));
}
void LayoutEditor::setOpacity(float v) {
  engine::Prefs::set(kLayoutOpacity, std::clamp(v, kMinLayoutOpacity, kMaxLayoutOpacity));
}

// Rounded to the step, so ten presses up and ten down come back to exactly where they began.
void LayoutEditor::LayoutScaleUp() {
  setScale(std::round((layoutScale() + scaleStep) * 100.0f) / 100.0f);
}
void LayoutEditor::LayoutScaleDown() {
  setScale(std::round((layoutScale() - scaleStep) * 100.0f) / 100.0f);
}
void LayoutEditor::LayoutOpacityUp() {
  setOpacity(std::round((layoutOpacity() + opacityStep) * 100.0f) / 100.0f);
}
void LayoutEditor::LayoutOpacityDown() {
  setOpacity(std::round((layoutOpacity() - opacityStep) * 100.0f) / 100.0f);
}

void LayoutEditor::update() {
  showValues();
}

void LayoutEditor::showValues() {
  const float scale = layoutScale(), opacity = layoutOpacity();
  if (scale != shownScale_)
    if (engine::Text* t = scaleText.get()) t->setText("SIZE " + percent(scale));
  if (opacity != shownOpacity_)
    if (engine::Text* t = opacityText.get()) t->setText("OPACITY " + percent(opacity));
  shownScale_ = scale;
  shownOpacity_ = opacity;
}

}  // namespace game
