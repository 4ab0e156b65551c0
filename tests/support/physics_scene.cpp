/*
 * Gives physics tests a world and ready-made bodies. The fixture installs physics on the engine
 * its base class has built, while the free builders take no world and create objects through
 * static calls.
 */
#include "tests/support/physics_scene.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace testing_support {

engine::EngineConfig PhysicsTestWorld::stepConfig() {
  engine::EngineConfig c;
  c.frameDelta = 0.02f;
  return c;
}

PhysicsTestWorld::PhysicsTestWorld(engine::EngineConfig config)
    : TestWorld(config), physics_(&engine::installPhysics(engine())) {}

engine::StaticGeometry& makeFloor(float halfSize, const std::string& name) {
  auto& level = engine::GameObject::create(name);
  auto& geometry = level.addComponent<engine::StaticGeometry>();
  // The box is given by centre and half extents: with halfSize 50 it spans -50 to 50 in x and z,
  // and -1 to 0 in y.
  geometry.addBox({0.0f, -0.5f, 0.0f}, {halfSize, 0.5f, halfSize});
  return geometry;
}

engine::BoxCollider& makeBox(const std::string& name, glm::vec3 position, glm::vec3 size,
                             bool dynamic) {
  auto& go = engine::GameObject::create(name);
  go.transform().setPosition(position);
  auto& box = go.addComponent<engine::BoxCollider>();
  box.size = size;
  if (dynamic) go.addComponent<engine::Rigidbody>();
  return box;
}

void makeBoxGrid(int count, float height) {
  // The smallest square that holds `count`: 10 boxes give side 4, so box 0 lands at x = z = -4 and
  // box 9 at x = -2, z = 0.
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  for (int i = 0; i < count; ++i) {
    const float x = static_cast<float>(i % side - side / 2) * 2.0f;
    const float z = static_cast<float>(i / side - side / 2) * 2.0f;
    makeBox("Box" + std::to_string(i), {x, height, z}, glm::vec3(1.0f), true);
  }
}

}  // namespace testing_support
