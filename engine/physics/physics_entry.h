// The physics world's record of one Bullet collision object and the components it stands for.
// Internal to engine/physics: it includes Bullet, which nothing above the engine may see.
// Entries hold raw pointers to their components and object; that is safe because a component
// leaves the world (and its entry is destroyed) in onDisable, before it or its object can die.
#pragma once

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

static_assert(sizeof(btScalar) == sizeof(float),
              "Bullet must be the single-precision build: never define BT_USE_DOUBLE_PRECISION");

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

enum class EntryKind : std::uint8_t {
  Standalone,  // a collider without a body: static, moved only by its transform
  Body,        // a Rigidbody (dynamic or kinematic) with its object's solid colliders
  Controller,  // a CharacterController's capsule
  Geometry,    // StaticGeometry: one compound of boxes
};

// Broadphase groups. Every solid group also answers queries (rays, sweeps, overlaps).
namespace physics_group {
inline constexpr int kGeometry = 1 << 0;  // StaticGeometry
inline constexpr int kStatic = 1 << 1;    // standalone colliders and kinematic bodies
inline constexpr int kDynamic = 1 << 2;
inline constexpr int kTrigger = 1 << 3;
inline constexpr int kController = 1 << 4;
inline constexpr int kQuery = 1 << 5;
inline constexpr int kSolid = kGeometry | kStatic | kDynamic | kController;
}  // namespace physics_group

struct PhysicsEntry {
  EntryKind kind = EntryKind::Standalone;
  GameObject* owner = nullptr;
  Collider* collider = nullptr;  // standalone, controller, geometry: the collider
  Rigidbody* body = nullptr;     // body: the Rigidbody
  std::vector<Collider*> parts;  // body: the colliders of its compound shape, in child order
  bool trigger = false;
  bool kinematic = false;
  std::uint32_t layerBit = 1;  // 0: answers no query (a body without colliders)

  std::unique_ptr<btCollisionObject> object;  // a btRigidBody for bodies
  std::unique_ptr<btCollisionShape> shape;
  std::vector<std::unique_ptr<btCollisionShape>> children;  // of a compound shape
  btTransform offset = btTransform::getIdentity();          // shape pose in object space

  // The object's pose as last pushed to or written back from Bullet; a difference means a script
  // moved the object.
  glm::vec3 lastPosition{0.0f};
  glm::quat lastRotation{1.0f, 0.0f, 0.0f, 0.0f};
  int depth = 0;  // in the hierarchy: parents write back before their children

  // Rigid body settings as applied to Bullet (compared each step with the component's fields).
  float appliedMass = 0.0f;
  float appliedDrag = -1.0f;
  float appliedAngularDrag = -1.0f;
  float appliedStep = 0.0f;
  bool appliedGravity = true;
  // Drag factors applied by hand after each step (0: Bullet's damping does it), for drags too
  // strong for Bullet's damping to express in single precision.
  float manualDrag = 0.0f;
  float manualAngularDrag = 0.0f;

  btRigidBody* rigid() const { return static_cast<btRigidBody*>(object.get()); }
  // The collider a contact or hit on child `index` of the shape stands for (null: none).
  Collider* colliderAt(int index) const {
    if (kind != EntryKind::Body) return collider;
    if (parts.empty()) return nullptr;
    if (index >= 0 && index < static_cast<int>(parts.size())) return parts[index];
    return parts.front();
  }
};

inline btVector3 toBt(glm::vec3 v) {
  return {v.x, v.y, v.z};
}
inline glm::vec3 toGlm(const btVector3& v) {
  return {v.x(), v.y(), v.z()};
}
inline btQuaternion toBt(glm::quat q) {
  return {q.x, q.y, q.z, q.w};
}
inline glm::quat toGlm(const btQuaternion& q) {
  return glm::quat(q.w(), q.x(), q.y(), q.z());
}

}  // namespace engine
