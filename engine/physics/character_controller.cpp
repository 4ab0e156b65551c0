// move() runs the world's sweeps; without a physics world the controller moves freely.
#include "engine/physics/character_controller.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/physics_world.h"

namespace engine {

CharacterController::CharacterController(const CharacterController& o)
    : Collider(o),
      radius(o.radius),
      height(o.height),
      stepOffset(o.stepOffset),
      slopeLimit(o.slopeLimit),
      skinWidth(o.skinWidth) {}

CollisionFlags CharacterController::move(glm::vec3 delta) {
  if (!simulated()) return kCollidedNone;  // switched off: stays where it is
  if (PhysicsWorld* w = PhysicsWorld::current()) return w->moveController(*this, delta);
  transform().setPosition(transform().position() + delta);
  grounded_ = false;
  flags_ = kCollidedNone;
  const float dt = Time::deltaTime();
  velocity_ = dt > 0.0f ? delta / dt : glm::vec3(0.0f);
  return kCollidedNone;
}

}  // namespace engine
