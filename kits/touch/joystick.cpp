/*
 * Turns the pointer events of one finger into a deflection of length 0 to 1 and moves the knob to
 * match. A press claims the stick and fixes its centre, drags update the value through track(),
 * and a lift or a disable goes through recentre(), which frees the stick for another finger.
 * Enabled sticks are also listed in a shared registry.
 */
#include "kits/touch/joystick.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "kits/touch/touch_axes.h"

namespace touch {
namespace {

std::vector<engine::Ref<Joystick>>& registry() {
  static std::vector<engine::Ref<Joystick>> sticks;
  return sticks;
}

}  // namespace

// The span looks straight into the registry, so enabling or disabling a stick can invalidate it;
// fetch it afresh instead of keeping it.
std::span<const engine::Ref<Joystick>> Joystick::enabledSticks() {
  return registry();
}

void Joystick::onEnable() {
  recentre();
  auto& all = registry();
  std::erase_if(all, [](const engine::Ref<Joystick>& s) { return !s; });
  all.push_back(engine::Ref<Joystick>(this));
}

void Joystick::onDisable() {
  // Hidden while held: the finger's lift will not reach it, so let go now.
  recentre();
  std::erase_if(registry(),
                [this](const engine::Ref<Joystick>& s) { return !s || s.get() == this; });
}

void Joystick::onPointerDown(const engine::PointerEventData& data) {
  if (finger_) return;  // already held by another finger
  finger_ = data.pointerId;
  const engine::RectTransform* rt = getComponent<engine::RectTransform>();
  centre_ = rt ? rt->screenRect().center() : glm::vec2(transform().position());
  track(data.position);
}

void Joystick::onDrag(const engine::PointerEventData& data) {
  // With no finger held the optional is empty and equals no id, so stray drags are ignored.
  if (finger_ == data.pointerId) track(data.position);
}

void Joystick::onPointerUp(const engine::PointerEventData& data) {
  if (finger_ == data.pointerId) recentre();
}

void Joystick::track(glm::vec2 position) {
  float r = radius;
  if (r <= 0.0f) {
    const engine::RectTransform* rt = getComponent<engine::RectTransform>();
    // A 200 by 120 rectangle gives a radius of 60.
    r = rt ? 0.5f * std::min(rt->size().x, rt->size().y) : 0.0f;
  }
  glm::vec2 v = r > 0.0f ? (position - centre_) / r : glm::vec2(0.0f);
  const float len = glm::length(v);
  // With radius 100, a finger 150 to the right gives 1.5, cut to 1, and the knob stops at 100.
  // Scaling the whole vector keeps its direction.
  if (len > 1.0f) v /= len;
  // Past the dead zone the value is not rescaled: it jumps from 0 to the actual deflection.
  if (len < deadZone) v = glm::vec2(0.0f);
  value_ = v;
  if (engine::GameObject* k = knob.get())
    if (auto* krt = k->getComponent<engine::RectTransform>()) krt->setAnchoredPosition(v * r);
}

void Joystick::recentre() {
  finger_.reset();
  value_ = glm::vec2(0.0f);
  if (engine::GameObject* k = knob.get())
    if (auto* krt = k->getComponent<engine::RectTransform>())
      krt->setAnchoredPosition({0.0f, 0.0f});
}

}  // namespace touch
