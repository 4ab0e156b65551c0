// A sphere collider; the radius scales with the largest axis of the object's scale.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
  VM_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  float radius = 0.5f;

  ColliderShape shape() const override { return ColliderShape::Sphere; }
};

}  // namespace engine
