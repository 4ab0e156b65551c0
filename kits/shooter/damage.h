// The kit's damage handling in one call, for anything that hurts (shots, blasts, test drivers):
// finds what takes damage on the object hit, or on its nearest parent that has it (a hit on an
// enemy's arm hurts the enemy).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

namespace shooter {

struct DamageResult {
  bool applied = false;                      // something took the damage
  bool killed = false;                       // it was alive before and is dead now
  engine::Ref<engine::GameObject> receiver;  // the object carrying what took it
};

class Damage {
 public:
  // Applies `amount` to the EnemyHealth or PlayerBody found; false when there is neither.
  // `from` is where the harm came from (the shooter, the blast), when known: a player hurt
  // remembers it, so the display can point at it.
  static bool apply(engine::GameObject& target, float amount,
                    std::optional<glm::vec3> from = std::nullopt);
  static DamageResult applyReport(engine::GameObject& target, float amount,
                                  std::optional<glm::vec3> from = std::nullopt);

  // A blast: every receiver with a collider within `radius` of `centre`, and in the open from it
  // (a wall between them shields), takes `amount` scaled down linearly to half at the rim. Each
  // receiver is hurt once however many colliders it has. `scratch` is reused between calls.
  // Returns the number of receivers hurt.
  static int applyInRadius(glm::vec3 centre, float radius, float amount,
                           std::vector<engine::Collider*>& scratch,
                           std::uint32_t layerMask = engine::kAllLayers);
  // The object that takes damage for `target` (itself or a parent), or null.
  static engine::GameObject* receiverOf(engine::GameObject& target);
};

}  // namespace shooter
