// The Physics facade forwards to the installed PhysicsWorld.
#include "engine/physics/physics.h"

#include "engine/physics/physics_world.h"

namespace engine {

bool Physics::raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& out,
                      bool ignoreTriggers, std::uint32_t layerMask) {
  if (PhysicsWorld* w = PhysicsWorld::current())
    return w->raycast(origin, direction, maxDistance, out, ignoreTriggers, layerMask);
  // Resets the result so that a caller reusing the struct does not see an earlier hit.
  out = RaycastHit{};
  return false;
}

void Physics::overlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                            bool ignoreTriggers, std::uint32_t layerMask) {
  if (PhysicsWorld* w = PhysicsWorld::current()) {
    w->overlapSphere(center, radius, out, ignoreTriggers, layerMask);
  } else {
    // Empties the list as a real query would, so colliders from a previous call don't linger.
    out.clear();
  }
}

glm::vec3 Physics::gravity() {
  if (PhysicsWorld* w = PhysicsWorld::current()) return w->gravity();
  return {0.0f, -9.81f, 0.0f};
}

void Physics::setGravity(glm::vec3 g) {
  // Without a world the value is dropped, not remembered: gravity() goes on returning its default.
  if (PhysicsWorld* w = PhysicsWorld::current()) w->setGravity(g);
}

}  // namespace engine
