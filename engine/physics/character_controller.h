// A character controller: an upright capsule moved only by move(delta), which sweeps it through
// the world, slides it along walls and stops it at them, climbs steps up to stepOffset and slopes
// up to slopeLimit. It is not moved by physics; gravity is the caller's business. Rays hit it,
// dynamic bodies bump into it and it enters triggers like any collider.
#pragma once

#include <cstdint>

#include "engine/physics/collider.h"

namespace engine {

using CollisionFlags = std::uint32_t;
inline constexpr CollisionFlags kCollidedNone = 0;
inline constexpr CollisionFlags kCollidedSides = 1u << 0;
inline constexpr CollisionFlags kCollidedAbove = 1u << 1;
inline constexpr CollisionFlags kCollidedBelow = 1u << 2;

class CharacterController final : public Collider {
  VM_COMPONENT(CharacterController)
 public:
  CharacterController() = default;
  CharacterController(const CharacterController& o);

  // World units; the capsule does not scale or tilt with its object. `center` (from Collider) is
  // the capsule's centre relative to the object's position.
  float radius = 0.5f;
  float height = 2.0f;
  float stepOffset = 0.3f;
  float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
  // Gap kept between the capsule and what it touches, so the next sweep does not start inside.
  float skinWidth = 0.02f;

  // Moves by `delta` (world units) with collisions, from update() or fixedUpdate(). Returns which
  // sides touched something during the move. Without a physics world it moves freely.
  CollisionFlags move(glm::vec3 delta);
  // True when the last move ended touching ground below.
  bool isGrounded() const { return grounded_; }
  CollisionFlags collisionFlags() const { return flags_; }
  // The displacement of the last move divided by the frame or step it was made in.
  glm::vec3 velocity() const { return velocity_; }

  ColliderShape shape() const override { return ColliderShape::Controller; }

 private:
  friend class PhysicsWorld;
  bool grounded_ = false;
  CollisionFlags flags_ = kCollidedNone;
  glm::vec3 velocity_{0.0f};
};

}  // namespace engine
