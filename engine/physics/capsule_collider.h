// A capsule collider along the object's local Y axis. `height` is the full height, caps
// included (never less than two radii); both scale with the object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class CapsuleCollider final : public Collider {
  VM_COMPONENT(CapsuleCollider)
 public:
  CapsuleCollider() = default;
  CapsuleCollider(const CapsuleCollider&) = default;

  float radius = 0.5f;
  float height = 2.0f;

  ColliderShape shape() const override { return ColliderShape::Capsule; }
};

}  // namespace engine
