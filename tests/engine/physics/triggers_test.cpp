// Triggers: once per entry on both sides, exit on leaving, for every kind of collider that can
// move into one; inactive colliders take no part; hooks may remove what they touch.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/physics_scene.h"

using namespace engine;
using testing_support::makeFloor;
using testing_support::PhysicsTestWorld;

namespace {

// Records "enter:<other object>" / "exit:<other object>" and which collider it was given.
class TriggerLog : public Component {
  VM_COMPONENT(TriggerLog)
 public:
  std::vector<std::string> calls;
  Ref<Collider> lastOther;
  bool deactivateOnEnter = false;
  void onTriggerEnter(Collider& other) override {
    calls.push_back("enter:" + other.gameObject().name());
    lastOther = other;
    if (deactivateOnEnter) gameObject().setActive(false);
  }
  void onTriggerExit(Collider& other) override {
    calls.push_back("exit:" + other.gameObject().name());
  }
};

using Calls = std::vector<std::string>;

SphereCollider& makeCoin(glm::vec3 at) {
  auto& coin = GameObject::create("Coin");
  coin.transform().setPosition(at);
  auto& trigger = coin.addComponent<SphereCollider>();
  trigger.isTrigger = true;
  trigger.radius = 1.0f;
  coin.addComponent<TriggerLog>();
  return trigger;
}

enum class Mover { Controller, StaticCollider, KinematicBody, DynamicBody };

// Makes a mover at x = -5 and returns a function that moves it by dx along x for one step.
std::function<void(float)> makeMover(Mover kind, GameObject*& out) {
  auto& go = GameObject::create("Player");
  go.transform().setPosition({-5.0f, 1.0f, 0.0f});
  go.addComponent<TriggerLog>();
  out = &go;
  switch (kind) {
    case Mover::Controller: {
      auto& cc = go.addComponent<CharacterController>();
      cc.height = 1.0f;
      cc.radius = 0.4f;
      return [&cc](float dx) { cc.move({dx, 0, 0}); };
    }
    case Mover::StaticCollider:
    case Mover::KinematicBody: {
      go.addComponent<BoxCollider>().size = glm::vec3(0.8f);
      if (kind == Mover::KinematicBody) go.addComponent<Rigidbody>().isKinematic = true;
      return [&go](float dx) { go.transform().translate({dx, 0, 0}, Space::World); };
    }
    case Mover::DynamicBody: {
      go.addComponent<BoxCollider>().size = glm::vec3(0.8f);
      auto& rb = go.addComponent<Rigidbody>();
      rb.useGravity = false;
      return [&rb](float dx) { rb.setVelocity({dx / 0.02f, 0, 0}); };
    }
  }
  return {};
}

TEST(Triggers, FireOnceOnEntryOnBothSidesAndExitOnLeavingForEveryKindOfMover) {
  for (const Mover kind :
       {Mover::Controller, Mover::StaticCollider, Mover::KinematicBody, Mover::DynamicBody}) {
    SCOPED_TRACE(static_cast<int>(kind));
    PhysicsTestWorld w;
    auto& coin = makeCoin({0, 1, 0});
    GameObject* player = nullptr;
    auto move = makeMover(kind, player);
    auto& coinLog = *coin.getComponent<TriggerLog>();
    auto& playerLog = *player->getComponent<TriggerLog>();

    // Walk in (0.1 per step) and stay inside for a while: one entry on each side.
    for (int i = 0; i < 50; ++i) {
      move(0.1f);
      w.frame();
    }
    move(0.0f);
    w.frames(30);
    EXPECT_EQ(coinLog.calls, (Calls{"enter:Player"}));
    EXPECT_EQ(playerLog.calls, (Calls{"enter:Coin"}));
    // Each side is handed the other side's collider.
    EXPECT_EQ(coinLog.lastOther.get(), player->getComponent<Collider>());
    EXPECT_EQ(playerLog.lastOther.get(), &coin);

    // Walk out the far side.
    for (int i = 0; i < 50; ++i) {
      move(0.1f);
      w.frame();
    }
    move(0.0f);
    w.frames(5);
    EXPECT_EQ(coinLog.calls, (Calls{"enter:Player", "exit:Player"}));
    EXPECT_EQ(playerLog.calls, (Calls{"enter:Coin", "exit:Coin"}));
  }
}

TEST(Triggers, AColliderOnAnInactiveObjectDoesNotTriggerAndReentersWhenShownAgain) {
  PhysicsTestWorld w;
  auto& coin = makeCoin({0, 1, 0});
  auto& coinLog = *coin.getComponent<TriggerLog>();
  auto& box = GameObject::create("Player");
  box.transform().setPosition({0.0f, 1.0f, 0.0f});  // already inside
  box.addComponent<BoxCollider>();
  box.setActive(false);
  w.frames(10);
  EXPECT_TRUE(coinLog.calls.empty());

  box.setActive(true);
  w.frames(10);
  EXPECT_EQ(coinLog.calls, (Calls{"enter:Player"}));

  // Hidden while inside: it simply leaves (no exit), and showing it again is a new entry.
  box.setActive(false);
  w.frames(5);
  box.setActive(true);
  w.frames(5);
  EXPECT_EQ(coinLog.calls, (Calls{"enter:Player", "enter:Player"}));

  // A hidden trigger does not fire either.
  coin.gameObject().setActive(false);
  auto& second = GameObject::create("Other");
  second.transform().setPosition({0.2f, 1.0f, 0.0f});
  second.addComponent<BoxCollider>();
  w.frames(10);
  EXPECT_EQ(coinLog.calls.size(), 2u);
}

TEST(Triggers, AHookThatHidesItsObjectEndsThePairAndTheOtherSideStillHearsTheEntry) {
  // The coin pickup pattern: the trigger's hook removes the coin at once.
  PhysicsTestWorld w;
  makeFloor();
  auto& coin = makeCoin({0, 1, 0});
  coin.getComponent<TriggerLog>()->deactivateOnEnter = true;
  auto& player = GameObject::create("Player");
  player.transform().setPosition({-3.0f, 1.01f, 0.0f});
  auto& cc = player.addComponent<CharacterController>();
  auto& playerLog = player.addComponent<TriggerLog>();
  for (int i = 0; i < 60; ++i) {
    cc.move({0.1f, -0.01f, 0.0f});
    w.frame();
  }
  EXPECT_FALSE(coin.gameObject().activeSelf());
  EXPECT_EQ(coin.getComponent<TriggerLog>()->calls, (Calls{"enter:Player"}));
  EXPECT_EQ(playerLog.calls, (Calls{"enter:Coin"}));
}

TEST(Triggers, TwoTriggersMeetingBothHearOfItButNeitherTheFloorNorTheirOwnBodies) {
  PhysicsTestWorld w;
  makeFloor();  // the floor never "enters" a coin lying on it
  auto& a = makeCoin({0, 0.5f, 0});
  auto& b = makeCoin({5, 0.5f, 0});
  // A pickup that falls onto the floor with a body of its own: its trigger does not enter its
  // own box.
  auto& falling = makeCoin({-5, 3.0f, 0});
  falling.gameObject().addComponent<BoxCollider>().size = glm::vec3(0.5f);
  falling.gameObject().addComponent<Rigidbody>();
  w.frames(150);
  EXPECT_NEAR(falling.transform().position().y, 0.25f, 0.02f);
  for (SphereCollider* c : {&a, &b, &falling})
    EXPECT_TRUE(c->getComponent<TriggerLog>()->calls.empty());

  b.transform().setPosition({1.0f, 0.5f, 0});
  w.frames(3);
  EXPECT_EQ(a.getComponent<TriggerLog>()->calls, (Calls{"enter:Coin"}));
  EXPECT_EQ(b.getComponent<TriggerLog>()->calls, (Calls{"enter:Coin"}));
}

}  // namespace
