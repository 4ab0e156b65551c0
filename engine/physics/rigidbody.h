// A rigid body: makes its object's colliders move under gravity, forces and contacts. Added to
// an object with a collider, the collider becomes the body's shape; added to an object without
// one, the body gets a small box (a tenth of the object's scale) so it still falls and lands.
// Fields may be changed at any time; the world applies them before the next physics step.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

struct PhysicsEntry;

enum class ForceMode {
  Force,           // mass * distance / s^2, over the next physics step
  Acceleration,    // distance / s^2, over the next step, mass ignored
  Impulse,         // mass * distance / s, at once
  VelocityChange,  // distance / s, at once, mass ignored
};

class Rigidbody final : public Component {
  VM_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);

  float mass = 1.0f;
  // Linear drag d: each physics step the velocity is multiplied by 1 / (1 + d * step).
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // Moved only by its transform (scripts), pushing dynamic bodies out of its way.
  bool isKinematic = false;

  glm::vec3 velocity() const;
  void setVelocity(glm::vec3 v);
  glm::vec3 angularVelocity() const;
  void setAngularVelocity(glm::vec3 radiansPerSecond);
  void addForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
  // Resting bodies fall asleep and cost nothing until something touches or moves them.
  bool sleeping() const;
  void wakeUp();

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

  bool simulated() const { return simulated_; }

 private:
  friend class PhysicsWorld;
  bool simulated_ = false;
  PhysicsEntry* entry_ = nullptr;  // owned by the PhysicsWorld
  // Kept while out of the world (and across rebuilds of the Bullet side).
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 pendingForce_{0.0f};  // Force/Acceleration given while not yet in the world
};

}  // namespace engine
