// A box collider: `size` is the full edge length on each local axis, scaled by the object.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  VM_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  glm::vec3 size{1.0f};

  ColliderShape shape() const override { return ColliderShape::Box; }
};

}  // namespace engine
