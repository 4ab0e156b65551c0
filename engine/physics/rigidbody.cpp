// Rigid body fields and the calls that reach its Bullet body; the world builds and steps it.
#include "engine/physics/rigidbody.h"

#include "engine/physics/physics_entry.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// Null without an entry and for an entry built as kinematic, so callers fall back to the stored
// fields. The test reads the entry's own flag, which can differ from `isKinematic` until the world
// applies a change.
btRigidBody* dynamicBody(PhysicsEntry* e) {
  return e && !e->kinematic ? e->rigid() : nullptr;
}
}  // namespace

// Velocities come through the getters, so a copy of a simulated body starts with its live Bullet
// values. `entry_`, `simulated_` and `pendingForce_` keep their defaults: the copy is not in the
// world and inherits no queued force.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      useGravity(o.useGravity),
      isKinematic(o.isKinematic),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {}

void Rigidbody::onEnable() {
  simulated_ = true;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->componentEnabled(*this);
}

void Rigidbody::onDisable() {
  simulated_ = false;
  if (PhysicsWorld* w = PhysicsWorld::current()) w->componentDisabled(*this);
}

void Rigidbody::onDestroy() {
  simulated_ = false;
}

glm::vec3 Rigidbody::velocity() const {
  if (btRigidBody* b = dynamicBody(entry_)) return toGlm(b->getLinearVelocity());
  return isKinematic ? glm::vec3(0.0f) : velocity_;
}

void Rigidbody::setVelocity(glm::vec3 v) {
  // Stored even when a Bullet body exists, so the value is there for `velocity()` whenever there
  // is none.
  velocity_ = v;
  if (btRigidBody* b = dynamicBody(entry_)) {
    b->setLinearVelocity(toBt(v));
    b->activate(true);
  }
}

glm::vec3 Rigidbody::angularVelocity() const {
  if (btRigidBody* b = dynamicBody(entry_)) return toGlm(b->getAngularVelocity());
  return isKinematic ? glm::vec3(0.0f) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(glm::vec3 radiansPerSecond) {
  angularVelocity_ = radiansPerSecond;
  if (btRigidBody* b = dynamicBody(entry_)) {
    b->setAngularVelocity(toBt(radiansPerSecond));
    b->activate(true);
  }
}

void Rigidbody::addForce(glm::vec3 force, ForceMode mode) {
  if (isKinematic) return;
  // A zero or negative mass is replaced, which keeps the Impulse division finite.
  const float m = mass > 0.0f ? mass : 1e-4f;
  btRigidBody* b = dynamicBody(entry_);
  switch (mode) {
    case ForceMode::Force:
    case ForceMode::Acceleration: {
      // Bullet divides by mass, so Acceleration multiplies by it first: 3 at mass 2 becomes force
      // 6.
      const glm::vec3 f = mode == ForceMode::Force ? force : force * m;
      if (b) {
        b->applyCentralForce(toBt(f));  // Bullet clears forces after each step
      } else {
        pendingForce_ += f;
      }
      break;
    }
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      const glm::vec3 dv = mode == ForceMode::Impulse ? force / m : force;
      // Adds to the current velocity: an impulse of 4 at mass 2 adds 2. `setVelocity` also wakes
      // the body, hence the return.
      setVelocity(velocity() + dv);
      return;
    }
  }
  if (b) b->activate(true);
}

bool Rigidbody::sleeping() const {
  btRigidBody* b = dynamicBody(entry_);
  return b && !b->isActive();
}

void Rigidbody::wakeUp() {
  if (btRigidBody* b = dynamicBody(entry_)) b->activate(true);
}

}  // namespace engine
