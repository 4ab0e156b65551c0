/*
 * Stores keyed curves and applies them to an object and its children. addCurve sorts the keys,
 * evaluate relies on that order to interpolate, and sample writes or blends the results into the
 * transforms.
 */
#include "engine/anim/animation_clip.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace engine {

AnimationClip& AnimationClip::addCurve(std::string path, Property property, std::vector<Key> keys) {
  // Keys sharing a time keep their given order, so the value jumps to the last of them at that
  // time.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Key& a, const Key& b) { return a.time < b.time; });
  if (!keys.empty()) lastKeyTime_ = std::max(lastKeyTime_, keys.back().time);
  curves_.push_back(Curve{std::move(path), property, std::move(keys)});
  return *this;
}

glm::vec3 AnimationClip::evaluate(const Curve& curve, float time) {
  const auto& keys = curve.keys;
  if (keys.empty()) return glm::vec3(0.0f);
  // Written as a negation so that a NaN time also yields the first key.
  if (!(time > keys.front().time)) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // First key after `time`; the one before it exists because time > the first key's time.
  const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Key& k) { return t < k.time; });
  const auto prev = next - 1;
  const float span = next->time - prev->time;
  // Keys at 1 and 3 with time 1.5 give 0.25.
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return glm::mix(prev->value, next->value, f);
}

void AnimationClip::sample(GameObject& root, float time) const {
  sample(root, time, 1.0f);
}

// A partial weight blends from the transform's present value, so repeated calls move it further
// each time.
void AnimationClip::sample(GameObject& root, float time, float weight) const {
  const float w = std::clamp(weight, 0.0f, 1.0f);
  const bool whole = w >= 1.0f;
  for (const Curve& c : curves_) {
    // An empty path means the root itself; a child that isn't found is skipped.
    GameObject* target = c.path.empty() ? &root : root.child(c.path);
    if (!target || c.keys.empty()) continue;
    const glm::vec3 v = evaluate(c, time);
    Transform& t = target->transform();
    switch (c.property) {
      case Property::Position:
        t.setLocalPosition(whole ? v : glm::mix(t.localPosition(), v, w));
        break;
      case Property::Rotation:
        // Partial weights blend as quaternions, taking the short way round.
        if (whole)
          t.setLocalEulerAngles(v);
        else
          t.setLocalRotation(glm::slerp(t.localRotation(), Transform::fromEuler(v), w));
        break;
      case Property::Scale:
        t.setLocalScale(whole ? v : glm::mix(t.localScale(), v, w));
        break;
    }
  }
}

}  // namespace engine
