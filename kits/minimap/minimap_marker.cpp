/*
 * Keeps the shared list of markers that the radar reads. Enabling a marker adds it and disabling
 * it takes it out; a gradual removal lowers alpha each update, then ends through the same path as
 * an immediate one.
 */
#include "kits/minimap/minimap_marker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace minimap {

namespace {
// Markers of every running scene; entries are handles, so one whose component is gone reads empty.
std::vector<engine::Ref<MinimapMarker>>& registry() {
  static std::vector<engine::Ref<MinimapMarker>> markers;
  return markers;
}
}  // namespace

const std::vector<engine::Ref<MinimapMarker>>& MinimapMarker::listed() {
  auto& r = registry();
  std::erase_if(r, [](const engine::Ref<MinimapMarker>& m) { return !m; });
  return r;
}

void MinimapMarker::onEnable() {
  // A marker already removed but not yet destroyed must not get back on the list.
  if (removed_) return;
  auto& r = registry();
  const engine::Ref<MinimapMarker> self(this);
  if (std::find(r.begin(), r.end(), self) == r.end()) r.push_back(self);
}

void MinimapMarker::onDisable() {
  unlist();
}

void MinimapMarker::unlist() {
  const engine::Ref<MinimapMarker> self(this);
  std::erase(registry(), self);
}

void MinimapMarker::remove(bool immediately) {
  if (removed_) return;
  // A fade time of zero ends here too, which keeps update() from dividing by it.
  if (immediately || !(fadeSeconds > 0.0f)) {
    removed_ = true;
    fading_ = false;
    alpha_ = 0.0f;
    unlist();
    engine::destroy(*this);
  } else {
    fading_ = true;
  }
}

void MinimapMarker::update() {
  if (!fading_) return;
  // With fadeSeconds 0.5 and frames of 0.02 s, alpha drops by 0.04 a frame.
  alpha_ -= engine::Time::deltaTime() / fadeSeconds;
  if (alpha_ <= 0.0f) remove(true);
}

}  // namespace minimap
