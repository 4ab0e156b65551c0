// Colliders enter the physics world when enabled on an active object and leave when either
// stops; the world builds and removes the Bullet side.
#include "engine/physics/collider.h"

#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace engine {

Rigidbody* Collider::attachedRigidbody() const {
  const ColliderShape s = shape();
  if (s == ColliderShape::StaticGeometry || s == ColliderShape::Controller) return nullptr;
  Rigidbody* rb = getComponent<Rigidbody>();
  return rb && rb->simulated() ? rb : nullptr;
}

void Collider::onEnable() {
  simulated_ = true;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->componentEnabled(*this);
}

void Collider::onDisable() {
  simulated_ = false;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->componentDisabled(*this);
}

void Collider::onDestroy() {
  // onDisable has already taken it out of the world if it was in.
  simulated_ = false;
}

void Collider::shapeChanged() {
  if (!simulated_) return;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->componentChanged(*this);
}

}  // namespace engine
