// Base of every shape that takes part in physics: box, sphere, capsule, the static
// geometry and the character controller. A collider is in the physics world while its object is
// active and it is enabled; it leaves at once when either stops. Its shape is built from its
// fields and the object's scale when it enters (at the next step or query, so fields set right
// after addComponent count); to change a shape later, switch the collider off and on again.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

class Rigidbody;
struct PhysicsEntry;  // the world's record of a Bullet object (engine/physics only)

enum class ColliderShape : std::uint8_t { Box, Sphere, Capsule, StaticGeometry, Controller };

class Collider : public Component {
 public:
  // A trigger takes no contact: things pass through it and both sides get onTriggerEnter/Exit.
  bool isTrigger = false;
  // Offset of the shape from the object's origin, in the object's local space.
  glm::vec3 center{0.0f};
  // 0..31. Ray casts and overlap queries take a mask of the layers they see.
  int layer = 0;

  virtual ColliderShape shape() const = 0;

  // The rigid body that moves this collider: one on the same object, else none (static).
  Rigidbody* attachedRigidbody() const;
  // True between onEnable and onDisable: the collider is (or is about to be) in the world.
  bool simulated() const { return simulated_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 protected:
  Collider() = default;
  // Copies keep the settings but are not in any world.
  Collider(const Collider& o)
      : Component(o), isTrigger(o.isTrigger), center(o.center), layer(o.layer) {}
  // Shape fields changed while in the world: rebuild the Bullet side of the object.
  void shapeChanged();

 private:
  friend class PhysicsWorld;
  bool simulated_ = false;
  PhysicsEntry* entry_ = nullptr;  // owned by the PhysicsWorld; null while out of the world
};

}  // namespace engine
