// The physics system: a Bullet discrete dynamics world stepped once per fixed step of the frame
// (exactly one Bullet step of the fixed delta, no substeps of its own). Each step: pending
// colliders enter the world, moved static and kinematic colliders are pushed to Bullet, the
// world steps, dynamic bodies write their transforms back, then trigger enter/exit calls go out.
// Bullet types stay inside physics_world.cpp; nothing above the engine sees them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/engine_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"

namespace engine {

class Collider;
class Component;
class Engine;
class GameObject;
class Rigidbody;

class PhysicsWorld final : public EngineSystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The installed world, or null (components then take no part in physics).
  static PhysicsWorld* current();

  void onFixedStep(Engine& engine, float fixedDelta) override;
  void onShutdown(Engine& engine) override;

  glm::vec3 gravity() const;
  void setGravity(glm::vec3 g);
  bool raycast(glm::vec3 origin, glm::vec3 direction, float maxDistance, RaycastHit& out,
               bool ignoreTriggers, std::uint32_t layerMask);
  void overlapSphere(glm::vec3 center, float radius, std::vector<Collider*>& out,
                     bool ignoreTriggers, std::uint32_t layerMask);

  // Bullet objects in the world now (diagnostics and tests).
  std::size_t objectCount() const;
  // Heap blocks Bullet has taken since the process started (for allocation tests: Bullet uses
  // its own allocator, not operator new).
  static std::uint64_t bulletAllocations();

  // Called by the physics components. Entering is deferred to the next step or query, so fields
  // set right after addComponent apply; leaving is immediate.
  void componentEnabled(Component& c);
  void componentDisabled(Component& c);
  void componentChanged(Component& c);
  CollisionFlags moveController(CharacterController& cc, glm::vec3 delta);
  // Builds the Bullet side of everything that entered since the last step.
  void flushPending();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Installs the physics system into the engine (the app's system list does this; tests may call it
// directly).
PhysicsWorld& installPhysics(Engine& engine);

}  // namespace engine
