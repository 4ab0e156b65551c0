// A world's walls and floor as ONE static body: a compound of boxes given in the object's local
// space. Never moved by physics; rays and controllers stop at it, bodies rest on it. It takes no
// part in trigger detection (a pickup lying on the floor is not "entered" by the floor).
#pragma once

#include <vector>

#include "engine/physics/collider.h"

namespace engine {

class StaticGeometry final : public Collider {
  VM_COMPONENT(StaticGeometry)
 public:
  struct Box {
    glm::vec3 center;
    glm::vec3 halfExtents;
  };

  StaticGeometry() = default;
  StaticGeometry(const StaticGeometry&) = default;

  // Adds a box (centre and half extents in local space). Adding while in the world rebuilds the
  // body, so build the geometry before showing it.
  void addBox(glm::vec3 boxCenter, glm::vec3 halfExtents);
  void clear();
  const std::vector<Box>& boxes() const { return boxes_; }

  ColliderShape shape() const override { return ColliderShape::StaticGeometry; }

 private:
  std::vector<Box> boxes_;
};

}  // namespace engine
