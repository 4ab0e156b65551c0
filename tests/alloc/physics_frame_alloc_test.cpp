// Steady-state physics frames allocate nothing, neither through operator new nor through
// Bullet's own allocator: 100 bodies resting on the level floor, a character controller walking
// back and forth through a trigger, and a ray cast and an overlap query every frame.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/physics_scene.h"

using namespace engine;

namespace {

// Walks along z between -8 and 8 under gravity, turning at the ends, as a player script would.
class Walker : public Component {
  VM_COMPONENT(Walker)
 public:
  CharacterController* controller = nullptr;
  float speed = 4.0f;
  float vy = 0.0f;
  int turns = 0;
  void fixedUpdate() override {
    vy = controller->isGrounded() ? -1.0f : vy - 9.81f * Time::deltaTime();
    const float z = transform().position().z;
    if ((z > 8.0f && speed > 0.0f) || (z < -8.0f && speed < 0.0f)) {
      speed = -speed;
      ++turns;
    }
    controller->move(glm::vec3(0.0f, vy, speed) * Time::deltaTime());
  }
};

class Counter : public Component {
  VM_COMPONENT(Counter)
 public:
  int enters = 0;
  int exits = 0;
  void onTriggerEnter(Collider&) override { ++enters; }
  void onTriggerExit(Collider&) override { ++exits; }
};

TEST(PhysicsAllocation, SteadyStateFramesWithRestingBodiesAndAWalkingControllerAllocateNothing) {
  testing_support::PhysicsTestWorld world;
  std::vector<Rigidbody*> bodies;
  Walker* walker = nullptr;
  Counter* coin = nullptr;
  world.loadScene("physics", [&] {
    testing_support::makeFloor(60.0f);
    testing_support::makeBoxGrid(100, 2.0f);
    auto& player = GameObject::create("Player");
    player.transform().setPosition({41.0f, 0.0f, 0.0f});  // a lane clear of the boxes
    auto& cc = player.addComponent<CharacterController>();
    cc.center = {0.0f, 1.0f, 0.0f};
    walker = &player.addComponent<Walker>();
    walker->controller = &cc;
    auto& pickup = GameObject::create("Coin");
    pickup.transform().setPosition({41.0f, 1.0f, 0.0f});
    auto& trigger = pickup.addComponent<SphereCollider>();
    trigger.isTrigger = true;
    coin = &pickup.addComponent<Counter>();
  });
  world.engine().forEachComponent([&](Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) bodies.push_back(rb);
  });
  ASSERT_EQ(bodies.size(), 100u);

  std::vector<Collider*> found;
  found.reserve(64);
  RaycastHit hit;
  auto frame = [&] {
    world.frame();
    Physics::raycast({0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 10.0f, hit);
    Physics::overlapSphere({0.0f, 0.5f, 0.0f}, 2.0f, found);
  };
  // Let the boxes land and fall asleep, and every list reach its working size: the walker
  // passes the coin several times.
  for (int i = 0; i < 600; ++i) frame();
  for (Rigidbody* rb : bodies) ASSERT_TRUE(rb->sleeping()) << rb->gameObject().name();
  const int entersBefore = coin->enters;
  const int turnsBefore = walker->turns;

  alloc::AllocationScope scope;
  const std::uint64_t bulletBefore = PhysicsWorld::bulletAllocations();
  for (int i = 0; i < 500; ++i) frame();
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_EQ(PhysicsWorld::bulletAllocations() - bulletBefore, 0u);

  // The measured frames did the work: the walker turned and passed the coin, the queries hit.
  EXPECT_GE(walker->turns - turnsBefore, 2);
  EXPECT_GE(coin->enters - entersBefore, 2);
  EXPECT_GE(coin->exits, coin->enters - 1);
  EXPECT_TRUE(walker->controller->isGrounded());
  EXPECT_NE(hit.collider, nullptr);
  EXPECT_FALSE(found.empty());
  // And the counter sees Bullet's allocations at all.
  const std::uint64_t beforeBox = PhysicsWorld::bulletAllocations();
  testing_support::makeBox("late", {0.0f, 10.0f, 0.0f}, glm::vec3(1.0f), true);
  world.frame();
  EXPECT_GT(PhysicsWorld::bulletAllocations(), beforeBox);
}

}  // namespace
