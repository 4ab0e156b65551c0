// The static compound of boxes.
#include "engine/physics/static_geometry.h"

namespace engine {

void StaticGeometry::addBox(glm::vec3 boxCenter, glm::vec3 halfExtents) {
  boxes_.push_back({boxCenter, glm::abs(halfExtents)});
  shapeChanged();
}

void StaticGeometry::clear() {
  boxes_.clear();
  shapeChanged();
}

}  // namespace engine
