// Physics test scenes shared by the physics tests, the allocation test and the benchmark: a
// TestWorld with the physics system installed (one frame = one fixed step of 0.02 s) and small
// builders for a level floor, walls and boxes.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/static_geometry.h"
#include "tests/support/test_world.h"

namespace testing_support {

class PhysicsTestWorld : public TestWorld {
 public:
  explicit PhysicsTestWorld(engine::EngineConfig config = stepConfig());
  engine::PhysicsWorld& physics() { return *physics_; }

  // Frames of exactly one fixed step each.
  static engine::EngineConfig stepConfig();

 private:
  engine::PhysicsWorld* physics_;
};

// A level object whose StaticGeometry is a floor slab with its top at y = 0, `halfSize` wide.
engine::StaticGeometry& makeFloor(float halfSize = 50.0f, const std::string& name = "Level");
// A box collider of `size` at `position`; with a Rigidbody when `dynamic`.
engine::BoxCollider& makeBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                             bool dynamic);
// `count` dynamic unit boxes in a grid 2 m apart, `height` above the floor.
void makeBoxGrid(int count, float height);

}  // namespace testing_support
