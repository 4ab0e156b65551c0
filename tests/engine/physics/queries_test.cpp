// Ray casts and overlap queries: nearest hit, walls blocking targets, triggers and layers,
// inactive objects out of reach, and what a hit reports.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/physics/sphere_collider.h"
#include "engine/physics/static_geometry.h"
#include "tests/support/physics_scene.h"

using namespace engine;
using testing_support::makeBox;
using testing_support::makeFloor;
using testing_support::PhysicsTestWorld;

namespace {

GameObject& at(const std::string& name, glm::vec3 p) {
  auto& go = GameObject::create(name);
  go.transform().setPosition(p);
  return go;
}

TEST(Raycast, HitsTheNearestColliderOfEachShapeAndReportsPointNormalAndDistance) {
  PhysicsTestWorld w;
  // Along +x from the origin: a capsule, a sphere and a box, in an order that differs from
  // their creation order.
  auto& box = at("box", {3, 0, 0}).addComponent<BoxCollider>();
  auto& sphere = at("sphere", {9, 0, 0}).addComponent<SphereCollider>();
  auto& capsule = at("capsule", {6, 0, 0}).addComponent<CapsuleCollider>();
  struct Case {
    float startX;
    Collider* expected;
    float faceX;
  };
  for (const Case& c : {Case{0, &box, 2.5f}, Case{4, &capsule, 5.5f}, Case{7, &sphere, 8.5f}}) {
    SCOPED_TRACE(c.expected->gameObject().name());
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({c.startX, 0, 0}, {2, 0, 0}, 100.0f, hit));
    EXPECT_EQ(hit.collider, c.expected);
    EXPECT_EQ(hit.gameObject, &c.expected->gameObject());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.x, c.faceX, 1e-3f);
    EXPECT_NEAR(hit.distance, c.faceX - c.startX, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  }
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {1, 0, 0}, 2.0f, hit));  // short of the box
  EXPECT_EQ(hit.collider, nullptr);
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 0}, 10.0f, hit));  // no direction
  EXPECT_FALSE(Physics::raycast({0, 0, 0}, {-1, 0, 0}, 100.0f, hit));
}

TEST(Raycast, AWallInFrontOfATargetBlocksTheShot) {
  PhysicsTestWorld w;
  auto& level = makeFloor();
  auto& target = at("Enemy", {10, 1, 0}).addComponent<CapsuleCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 1, 0}, {1, 0, 0}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &target);

  level.addBox({5, 2, 0}, {0.25f, 2, 5});  // a wall between
  ASSERT_TRUE(Physics::raycast({0, 1, 0}, {1, 0, 0}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &level);
  EXPECT_NEAR(hit.distance, 4.75f, 1e-3f);

  // Line of sight over the wall is clear; the floor stops a shot aimed at the ground.
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, glm::vec3(10, 1, 0) - glm::vec3(0, 5, 0), 50.0f, hit));
  EXPECT_NE(hit.collider, &target);
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 50.0f, hit));
  EXPECT_EQ(hit.collider, &level);
  EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.y, 1.0f, 1e-3f);
}

TEST(Raycast, StaticGeometryOnATurnedObjectGivesTheNearestBoxItsFaceAndNormal) {
  PhysicsTestWorld w;
  // Turned a quarter round, so the boxes' local +z runs along world +x: three walls across the
  // ray's way at x = 3, 6 and 9 (half a metre thick), added out of order.
  auto& level = at("Level", {0, 0, 0});
  level.transform().setRotation(Transform::fromEuler({0.0f, 90.0f, 0.0f}));
  auto& geometry = level.addComponent<StaticGeometry>();
  for (float z : {9.0f, 3.0f, 6.0f}) geometry.addBox({0, 1, z}, {1, 1, 0.25f});
  struct Case {
    glm::vec3 from, direction;
    float maxDistance;
    bool hits;
    float pointX, normalX;
  };
  for (const Case& c : {
           Case{{0, 1, 0}, {1, 0, 0}, 50.0f, true, 2.75f, -1.0f},
           Case{{3, 1, 0}, {1, 0, 0}, 50.0f, true, 5.75f, -1.0f},  // from inside a wall: the next
           Case{{10, 1, 0}, {-1, 0, 0}, 50.0f, true, 9.25f, 1.0f},
           Case{{0, 1, 0}, {6, 0, 0.9f}, 50.0f, true, 2.75f, -1.0f},  // slanting, inside the edge
           Case{{0, 1, 1.5f}, {1, 0, 0}, 50.0f, false, 0.0f, 0.0f},   // beside the walls
           Case{{0, 3, 0}, {1, 0, 0}, 50.0f, false, 0.0f, 0.0f},      // over them
           Case{{0, 1, 0}, {1, 0, 0}, 2.5f, false, 0.0f, 0.0f},       // short of the first
       }) {
    SCOPED_TRACE(testing::Message() << "from x " << c.from.x << " z " << c.from.z << " height "
                                    << c.from.y << " towards " << c.direction.x);
    RaycastHit hit;
    ASSERT_EQ(Physics::raycast(c.from, c.direction, c.maxDistance, hit), c.hits);
    if (!c.hits) continue;
    EXPECT_EQ(hit.collider, &geometry);
    EXPECT_NEAR(hit.point.x, c.pointX, 1e-3f);
    EXPECT_NEAR(hit.distance, glm::distance(hit.point, c.from), 1e-3f);
    EXPECT_NEAR(hit.normal.x, c.normalX, 1e-3f);
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-3f);
  }
}

TEST(Raycast, InactiveObjectsTriggersAndMaskedLayersAreNotHit) {
  PhysicsTestWorld w;
  auto& pickup = at("pickup", {2, 0, 0}).addComponent<SphereCollider>();
  pickup.isTrigger = true;
  auto& hidden = at("hidden", {4, 0, 0}).addComponent<BoxCollider>();
  auto& player = at("player", {6, 0, 0}).addComponent<BoxCollider>();
  player.layer = 3;
  auto& wall = at("wall", {8, 0, 0}).addComponent<BoxCollider>();
  hidden.gameObject().setActive(false);

  RaycastHit hit;
  auto first = [&](bool ignoreTriggers, std::uint32_t mask) -> Collider* {
    return Physics::raycast({0, 0, 0}, {1, 0, 0}, 100.0f, hit, ignoreTriggers, mask) ? hit.collider
                                                                                     : nullptr;
  };
  EXPECT_EQ(first(true, kAllLayers), &player);
  EXPECT_EQ(first(false, kAllLayers), &pickup);
  EXPECT_EQ(first(true, ~(1u << 3)), &wall);

  hidden.gameObject().setActive(true);
  EXPECT_EQ(first(true, kAllLayers), &hidden);  // back at once, without waiting for a step
  destroyImmediate(hidden.gameObject());
  EXPECT_EQ(first(true, kAllLayers), &player);
}

TEST(Raycast, ARayStartingInsideAColliderPassesOutOfIt) {
  // A shot fired from inside the shooter's own capsule must not hit the shooter.
  PhysicsTestWorld w;
  at("Player", {0, 0, 0}).addComponent<CharacterController>();
  at("crate", {0, 0, 0}).addComponent<BoxCollider>();
  auto& target = at("target", {5, 0, 0}).addComponent<SphereCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::raycast({0, 0.2f, 0}, {1, 0, 0}, 100.0f, hit));
  EXPECT_EQ(hit.collider, &target);
}

TEST(Raycast, RaysFromInsideACapsuleOrAControllerPassOutInEveryDirection) {
  // Both bodies are 2 m tall with a 0.5 m radius, standing at the origin; each ray starts at a
  // point inside one and must reach a sphere 4 m away from that point.
  const glm::vec3 directions[] = {{0, 1, 0}, {0, -1, 0},  {1, 0, 0},  {0, 0, -1},
                                  {1, 1, 0}, {-1, -1, 1}, {1, -2, 1}, {-2, 1, -1}};
  const glm::vec3 offsets[] = {{0, 0, 0}, {0, 0.7f, 0.1f}, {0.1f, -0.7f, 0}, {0.3f, 0, 0}};
  for (const bool controller : {false, true}) {
    SCOPED_TRACE(controller ? "controller" : "capsule");
    PhysicsTestWorld w;
    GameObject& owner = at("Player", {0, 0, 0});
    Collider* body = controller ? static_cast<Collider*>(&owner.addComponent<CharacterController>())
                                : &owner.addComponent<CapsuleCollider>();
    for (const glm::vec3& offset : offsets) {
      for (const glm::vec3& d : directions) {
        SCOPED_TRACE("offset (" + std::to_string(offset.x) + "," + std::to_string(offset.y) + "," +
                     std::to_string(offset.z) + ") dir (" + std::to_string(d.x) + "," +
                     std::to_string(d.y) + "," + std::to_string(d.z) + ")");
        const glm::vec3 dir = glm::normalize(d);
        auto& target = at("target", offset + dir * 4.0f).addComponent<SphereCollider>();
        RaycastHit hit;
        ASSERT_TRUE(Physics::raycast(offset, d, 50.0f, hit));
        EXPECT_EQ(hit.collider, &target);
        EXPECT_NEAR(hit.distance, 3.5f, 1e-2f);
        destroyImmediate(target.gameObject());
        // With nothing beyond, the ray finds nothing at all, not the body it starts in.
        EXPECT_FALSE(Physics::raycast(offset, d, 50.0f, hit));
        EXPECT_EQ(hit.collider, nullptr);
      }
    }
    // From outside, the body is still hit on its surface: side and top.
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast({0, 0, -5}, {0, 0, 1}, 50.0f, hit));
    EXPECT_EQ(hit.collider, body);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-2f);
    ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 50.0f, hit));
    EXPECT_EQ(hit.collider, body);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-2f);
  }
}

TEST(OverlapSphere, FindsEveryColliderTouchingTheSphereOnce) {
  PhysicsTestWorld w;
  auto& level = makeFloor();
  auto& nearBox = makeBox("near", {1, 0.5f, 0}, glm::vec3(1.0f), true);
  auto& edge = makeBox("edge", {3.4f, 0.5f, 0}, glm::vec3(1.0f), false);  // face at 2.9
  auto& far = makeBox("far", {6, 0.5f, 0}, glm::vec3(1.0f), false);
  auto& coin = at("coin", {0, 1, 1}).addComponent<SphereCollider>();
  coin.isTrigger = true;
  std::vector<Collider*> found;
  Physics::overlapSphere({0, 0.5f, 0}, 3.0f, found);
  auto has = [&](const Collider* c) { return std::count(found.begin(), found.end(), c) == 1; };
  EXPECT_TRUE(has(&nearBox));
  EXPECT_TRUE(has(&edge));
  EXPECT_TRUE(has(&level));
  EXPECT_FALSE(has(&far));
  EXPECT_FALSE(has(&coin));
  EXPECT_EQ(found.size(), 3u);

  Physics::overlapSphere({0, 0.5f, 0}, 3.0f, found, false);
  EXPECT_TRUE(has(&coin));
  Physics::overlapSphere({0, 10, 0}, 1.0f, found);
  EXPECT_TRUE(found.empty());
}

}  // namespace
