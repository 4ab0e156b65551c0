// Ray casts that do not see the caster itself: a shot or a look starts inside the shooter's own
// body (the eyes of a player or an enemy are inside its capsule), and the physics can report that
// body as hit at distance 0. The cast is taken again from a little further along until it clears
// the caster, so only what lies beyond counts.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/physics.h"

namespace engine {
class GameObject;
}

namespace shooter {

class Sight {
 public:
  // Like Physics::raycast, skipping colliders of `self` and its children. `direction` need not be
  // normalised; distances in `out` count from `origin`.
  static bool raycast(const engine::GameObject* self, glm::vec3 origin, glm::vec3 direction,
                      float maxDistance, engine::RaycastHit& out,
                      std::uint32_t layerMask = engine::kAllLayers);
  // True when the line from `from` to `to` reaches `target` (or its parts) or nothing at all.
  static bool clear(const engine::GameObject* self, glm::vec3 from, glm::vec3 to,
                    const engine::GameObject& target, std::uint32_t layerMask = engine::kAllLayers);
  static bool belongsTo(const engine::GameObject* part, const engine::GameObject& whole);
};

}  // namespace shooter
