/*
 * Tracks which finger holds each button and keeps one list of the enabled buttons, which TouchAxes
 * walks in its input pass. Pointer events set or clear finger_ and stamp the frame number. The
 * per-frame queries compare those stamps with the current frame, so a press or release edge
 * expires without being reset.
 */
#include "kits/touch/touch_button.h"

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "kits/touch/touch_axes.h"

namespace touch {
namespace {

std::vector<engine::Ref<TouchButton>>& registry() {
  static std::vector<engine::Ref<TouchButton>> buttons;
  return buttons;
}

}  // namespace

// The span views the live list, so enabling or disabling a button while walking it can invalidate
// it.
std::span<const engine::Ref<TouchButton>> TouchButton::enabledButtons() {
  return registry();
}

bool TouchButton::pressedThisFrame() const {
  return downFrame_ != 0 && downFrame_ == engine::Time::frameCount();
}

bool TouchButton::releasedThisFrame() const {
  return upFrame_ != 0 && upFrame_ == engine::Time::frameCount();
}

void TouchButton::onEnable() {
  finger_.reset();
  auto& all = registry();
  std::erase_if(all, [](const engine::Ref<TouchButton>& b) { return !b; });
  all.push_back(engine::Ref<TouchButton>(this));
}

void TouchButton::onDisable() {
  // Hidden while held: the lift will not reach it, so it lets go now.
  if (finger_) upFrame_ = engine::Time::frameCount();
  finger_.reset();
  std::erase_if(registry(),
                [this](const engine::Ref<TouchButton>& b) { return !b || b.get() == this; });
}

void TouchButton::onPointerDown(const engine::PointerEventData& data) {
  if (finger_) return;  // a second finger on a held button changes nothing
  finger_ = data.pointerId;
  downFrame_ = engine::Time::frameCount();
}

void TouchButton::onPointerUp(const engine::PointerEventData& data) {
  // An empty finger_ equals no id, so a lift arriving after onDisable() adds no second release.
  if (finger_ != data.pointerId) return;
  finger_.reset();
  upFrame_ = engine::Time::frameCount();
}

}  // namespace touch
