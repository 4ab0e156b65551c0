// Rigid bodies: the drag formula, falling and resting on the level geometry, bodies added at
// run time, time scale 0, and bodies leaving the world with their object.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "tests/support/physics_scene.h"

using namespace engine;
using testing_support::makeBox;
using testing_support::makeFloor;
using testing_support::PhysicsTestWorld;

namespace {

TEST(RigidbodyDrag, EachStepDividesVelocityByOnePlusDragTimesStep) {
  // Drag 0 keeps speed, drag 1 slows but does not stop, a large drag is still not a dead stop
  // (passing drag straight to Bullet as damping would stop a drag-1 body at once).
  for (const float drag : {0.0f, 1.0f, 5.0f, 40.0f}) {
    SCOPED_TRACE(drag);
    PhysicsTestWorld w;
    Physics::setGravity({0.0f, 0.0f, 0.0f});
    auto& box = makeBox("piece", {0, 10, 0}, glm::vec3(1.0f), true);
    auto& rb = *box.getComponent<Rigidbody>();
    rb.drag = drag;
    rb.setVelocity({10.0f, 0.0f, 0.0f});
    w.frame();
    const float expected = 10.0f / (1.0f + drag * 0.02f);
    EXPECT_NEAR(rb.velocity().x, expected, 1e-3f * expected + 1e-5f);
    w.frames(9);
    EXPECT_NEAR(rb.velocity().x, 10.0f * std::pow(1.0f + drag * 0.02f, -10.0f), 1e-2f);
  }
}

TEST(RigidbodyFall, DragOneFallsSlowerAndBothComeToRestOnTheFloor) {
  PhysicsTestWorld w;
  makeFloor();
  auto& plain = *makeBox("plain", {-3, 20, 0}, glm::vec3(1.0f), true).getComponent<Rigidbody>();
  auto& dragged = *makeBox("dragged", {3, 20, 0}, glm::vec3(1.0f), true).getComponent<Rigidbody>();
  dragged.drag = 1.0f;

  w.frames(50);  // one second
  const float plainY = plain.transform().position().y;
  const float draggedY = dragged.transform().position().y;
  EXPECT_LT(plainY, 20.0f - 4.0f);     // about g/2 = 4.9 m
  EXPECT_LT(draggedY, 20.0f - 2.5f);   // still falls noticeably
  EXPECT_GT(draggedY, plainY + 0.5f);  // but slower
  EXPECT_GT(plain.velocity().y, -10.0f);

  w.frames(500);  // ten more seconds: both landed and settled
  for (Rigidbody* rb : {&plain, &dragged}) {
    SCOPED_TRACE(rb->gameObject().name());
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
    EXPECT_TRUE(rb->sleeping());
  }
}

TEST(RigidbodyAdded, AtRunTimeMakesAStaticColliderFallOrGivesABareObjectASmallBox) {
  PhysicsTestWorld w;
  makeFloor();
  auto& crate = makeBox("crate", {0, 3, 0}, {2.0f, 2.0f, 2.0f}, false);
  auto& bare = GameObject::create("bare");
  bare.transform().setPosition({5, 3, 0});
  w.frames(20);
  EXPECT_FLOAT_EQ(crate.transform().position().y, 3.0f);  // static until it has a body

  // What the bomb does to every piece: add a body, set drag 1, let it fall.
  for (GameObject* piece : {&crate.gameObject(), &bare})
    piece->addComponent<Rigidbody>().drag = 1.0f;
  EXPECT_EQ(crate.attachedRigidbody(), crate.getComponent<Rigidbody>());
  w.frames(300);
  EXPECT_NEAR(crate.transform().position().y, 1.0f, 0.05f);  // rests on its own 2 m box
  EXPECT_NEAR(bare.transform().position().y, 0.05f, 0.02f);  // a 0.1 m box

  // The bare piece answers no ray (it has no collider to report); the crate does.
  RaycastHit hit;
  EXPECT_FALSE(Physics::raycast({5, 5, 0}, {0, -1, 0}, 10.0f, hit) && hit.gameObject == &bare);
  ASSERT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10.0f, hit));
  EXPECT_EQ(hit.gameObject, &crate.gameObject());
  EXPECT_EQ(hit.rigidbody, crate.getComponent<Rigidbody>());
}

TEST(RigidbodyTime, TimeScaleZeroStopsPhysicsAndOneResumesIt) {
  PhysicsTestWorld w;
  auto& rb = *makeBox("piece", {0, 10, 0}, glm::vec3(1.0f), true).getComponent<Rigidbody>();
  w.frames(5);
  const glm::vec3 before = rb.transform().position();
  const glm::vec3 speed = rb.velocity();
  Time::setTimeScale(0.0f);
  w.frames(100);
  EXPECT_EQ(rb.transform().position(), before);
  EXPECT_EQ(rb.velocity(), speed);
  Time::setTimeScale(1.0f);
  w.frames(5);
  EXPECT_LT(rb.transform().position().y, before.y);
}

TEST(RigidbodyLifetime, InactiveBodiesLeaveTheWorldAndDestroyedOnesGoAtOnce) {
  PhysicsTestWorld w;
  auto& box = makeBox("piece", {0, 10, 0}, glm::vec3(1.0f), true);
  GameObject& go = box.gameObject();
  w.frames(5);
  EXPECT_EQ(w.physics().objectCount(), 1u);
  const float y = go.transform().position().y;
  const glm::vec3 speed = box.getComponent<Rigidbody>()->velocity();

  go.setActive(false);
  EXPECT_EQ(w.physics().objectCount(), 0u);
  w.frames(20);
  EXPECT_EQ(go.transform().position().y, y);

  go.setActive(true);
  w.frame();
  EXPECT_EQ(w.physics().objectCount(), 1u);
  // Back where it was, still moving as before.
  EXPECT_LT(box.getComponent<Rigidbody>()->velocity().y, speed.y);
  EXPECT_LT(go.transform().position().y, y);

  // Without its body the box stays in the world as a static collider.
  destroyImmediate(*box.getComponent<Rigidbody>());
  w.frame();
  EXPECT_EQ(w.physics().objectCount(), 1u);
  const float staticY = go.transform().position().y;
  w.frames(10);
  EXPECT_EQ(go.transform().position().y, staticY);
  destroyImmediate(go);
  EXPECT_EQ(w.physics().objectCount(), 0u);
}

TEST(RigidbodyHierarchy, ChildBodiesKeepTheirOwnWorldPoseUnderAFallingParent) {
  // Every piece under the bomb's root gets a body, the root included.
  PhysicsTestWorld w;
  makeFloor();
  auto& root = makeBox("root", {0, 5, 0}, glm::vec3(1.0f), false).gameObject();
  auto& child = GameObject::create("child", &root);
  child.transform().setLocalPosition({4, 0, 0});
  child.addComponent<BoxCollider>();
  root.addComponent<Rigidbody>();
  child.addComponent<Rigidbody>();
  w.frames(300);
  EXPECT_NEAR(root.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(child.transform().position().y, 0.5f, 0.05f);
  EXPECT_NEAR(child.transform().position().x, 4.0f, 0.05f);
}

TEST(RigidbodyKinematic, MovesOnlyByItsTransformAndPushesDynamicBodies) {
  PhysicsTestWorld w;
  makeFloor();
  auto& pusher = makeBox("pusher", {-3, 0.5f, 0}, glm::vec3(1.0f), true);
  pusher.getComponent<Rigidbody>()->isKinematic = true;
  auto& crate = makeBox("crate", {0, 0.5f, 0}, glm::vec3(1.0f), true);
  w.frames(30);
  EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // no gravity on it
  for (int i = 0; i < 100; ++i) {
    pusher.transform().translate({0.05f, 0, 0}, Space::World);
    w.frame();
  }
  EXPECT_NEAR(pusher.transform().position().x, 2.0f, 1e-3f);
  EXPECT_GT(crate.transform().position().x, 2.9f);  // pushed ahead of it
}

}  // namespace
