/*
 * Casts a ray again and again, each time from beyond the last hit on the caster's own object tree,
 * and builds the line-of-sight test on that cast. Ownership is decided by climbing parents, so a
 * hit on a child counts as a hit on the whole.
 */
#include "kits/shooter/sight.h"

#include "engine/core/game_object.h"

namespace shooter {

namespace {
// How far each retry moves on past the caster's own body, and the most retries (a body is less
// than two metres across).
constexpr float kStep = 0.25f;
constexpr int kMaxRetries = 8;
}  // namespace

bool Sight::belongsTo(const engine::GameObject* part, const engine::GameObject& whole) {
  for (const engine::GameObject* g = part; g; g = g->parent())
    if (g == &whole) return true;
  return false;
}

bool Sight::raycast(const engine::GameObject* self, glm::vec3 origin, glm::vec3 direction,
                    float maxDistance, engine::RaycastHit& out, std::uint32_t layerMask) {
  const float len = glm::length(direction);
  // Written as a negation so that a NaN length is refused too.
  if (!(len > 1e-6f)) return false;
  const glm::vec3 dir = direction / len;
  float skipped = 0.0f;
  for (int i = 0; i <= kMaxRetries && skipped < maxDistance; ++i) {
    const glm::vec3 from = origin + dir * skipped;
    if (!engine::Physics::raycast(from, dir, maxDistance - skipped, out, true, layerMask))
      return false;
    if (!self || !belongsTo(out.gameObject, *self)) {
      out.distance += skipped;
      return true;
    }
    // An own hit at distance 0 moves the next start to 0.25; another 0.1 further on moves it to
    // 0.6.
    skipped += out.distance + kStep;
  }
  // Here `out` may still hold a hit on the caster itself, so it is cleared.
  out = engine::RaycastHit{};
  return false;
}

bool Sight::clear(const engine::GameObject* self, glm::vec3 from, glm::vec3 to,
                  const engine::GameObject& target, std::uint32_t layerMask) {
  const float d = glm::length(to - from);
  if (d < 1e-3f) return true;
  engine::RaycastHit hit;
  // The ray is only as long as the gap, so nothing behind `to` can block it.
  return !raycast(self, from, to - from, d, hit, layerMask) || belongsTo(hit.gameObject, target);
}

}  // namespace shooter
