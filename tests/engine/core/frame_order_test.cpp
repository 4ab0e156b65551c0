// The frame loop's order and the component lifecycle, recorded by components that log each hook.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string>* gCalls = nullptr;

class Recorder : public Component {
  VM_COMPONENT(Recorder)
 public:
  std::string id = "r";
  Ref<GameObject> activateInStart;
  bool invokeOnStart = false;
  bool routineOnStart = false;

  static void methods(MethodTable<Recorder>& t) {
    t.add("Ping", &Recorder::Ping);
    t.add("Steps", &Recorder::Steps);
  }
  void Ping() { rec("invoke"); }
  Routine Steps() {
    rec("routine-first");
    co_await NextFrame{};
    rec("routine");
  }

  void awake() override { rec("awake"); }
  void onEnable() override { rec("onEnable"); }
  void onDisable() override { rec("onDisable"); }
  void start() override {
    rec("start");
    if (GameObject* g = activateInStart.get()) g->setActive(true);
    if (invokeOnStart) invoke("Ping", 0.0f);
    if (routineOnStart) startRoutine("Steps");
  }
  void fixedUpdate() override { rec("fixedUpdate"); }
  void update() override { rec("update"); }
  void lateUpdate() override { rec("lateUpdate"); }
  void onDestroy() override { rec("onDestroy"); }

 private:
  void rec(const std::string& what) {
    if (gCalls) gCalls->push_back(id + ":" + what);
  }
};

class Killer : public Component {
  VM_COMPONENT(Killer)
 public:
  Ref<GameObject> target;
  bool seenAfter = false;
  void update() override {
    if (GameObject* t = target.get()) destroy(*t);
    seenAfter = target.get() != nullptr;  // still there until the end of the frame
  }
};

class FrameOrderTest : public ::testing::Test {
 protected:
  void SetUp() override { gCalls = &calls; }
  void TearDown() override { gCalls = nullptr; }
  std::vector<std::string> calls;
  TestWorld world;
};

TEST_F(FrameOrderTest, OneFrameRunsThePhasesInOrder) {
  world.loadScene("s", [] {
    auto& go = GameObject::create("a");
    auto& r = go.addComponent<Recorder>();
    r.invokeOnStart = true;
    r.routineOnStart = true;
  });
  // Built objects wake when the build is done, not while fields are still being set.
  EXPECT_EQ(calls, (std::vector<std::string>{"r:awake", "r:onEnable"}));
  calls.clear();
  // 0.02 s frames: exactly one fixed step per frame.
  world.engine().frame(0.02f);
  EXPECT_EQ(calls, (std::vector<std::string>{"r:start", "r:routine-first", "r:fixedUpdate",
                                             "r:update", "r:lateUpdate"}));
  calls.clear();
  world.engine().frame(0.02f);
  // The zero-delay invoke and the next-frame routine wait for the frame after they began.
  EXPECT_EQ(calls, (std::vector<std::string>{"r:fixedUpdate", "r:update", "r:invoke", "r:routine",
                                             "r:lateUpdate"}));
}

TEST_F(FrameOrderTest, ObjectActivatedInStartStartsBeforeAnyUpdate) {
  world.loadScene("s", [] {
    auto& hidden = GameObject::create("hidden");
    hidden.setActive(false);
    hidden.addComponent<Recorder>().id = "h";
    auto& a = GameObject::create("a");
    auto& r = a.addComponent<Recorder>();
    r.activateInStart = Ref<GameObject>(&hidden);
  });
  calls.clear();
  world.engine().frame(0.01f);  // no fixed step
  // h wakes inside r's start and starts in the same frame, before anyone's update.
  auto pos = [&](const std::string& s) {
    return std::find(calls.begin(), calls.end(), s) - calls.begin();
  };
  EXPECT_LT(pos("h:start"), pos("r:update"));
  EXPECT_LT(pos("h:start"), pos("h:update"));
  // Update order is creation order: hidden was created first.
  EXPECT_LT(pos("h:update"), pos("r:update"));
}

TEST_F(FrameOrderTest, DisabledComponentGetsNoUpdateAndInactiveObjectNothing) {
  Ref<Recorder> a, b;
  world.loadScene("s", [&] {
    auto& x = GameObject::create("x");
    a = Ref<Recorder>(&x.addComponent<Recorder>());
    a->id = "a";
    auto& y = GameObject::create("y");
    b = Ref<Recorder>(&y.addComponent<Recorder>());
    b->id = "b";
  });
  world.frame();
  calls.clear();
  a->setEnabled(false);
  b->gameObject().setActive(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"a:onDisable", "b:onDisable"}));
  calls.clear();
  world.engine().frame(0.02f);
  EXPECT_TRUE(calls.empty());
  b->gameObject().setActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"b:onEnable"}));  // awake and start only once
}

TEST_F(FrameOrderTest, DestroyHappensAtTheEndOfTheFrame) {
  Ref<GameObject> obj;
  world.loadScene("s", [&] {
    obj = Ref<GameObject>(&GameObject::create("x"));
    obj->addComponent<Recorder>().id = "x";
    GameObject::create("child", obj.get()).addComponent<Recorder>().id = "c";
  });
  world.frame();
  calls.clear();
  auto& killer = GameObject::create("killer").addComponent<Killer>();
  killer.target = obj;
  world.frame();
  EXPECT_TRUE(killer.seenAfter);
  EXPECT_FALSE(obj);
  EXPECT_EQ(calls.back(), "x:onDestroy");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "c:onDestroy"), calls.end());
}

// The per-frame passes walk only the classes with a per-frame hook of their own (or a base's), in
// creation order, and stay right while passive parts come and go around them.
class Passive : public Component {
  VM_COMPONENT(Passive)
 public:
  void awake() override {}
};
class LateOnly : public Component {
  VM_COMPONENT(LateOnly)
 public:
  void lateUpdate() override {}
};
class FromRecorder : public Recorder {
  VM_COMPONENT(FromRecorder)
};

TEST_F(FrameOrderTest, OnlyClassesWithAPerFrameHookAreWalkedAndPassivePartsDoNotDisturbThem) {
  EXPECT_FALSE(Passive().hasFrameHooks());
  EXPECT_TRUE(LateOnly().hasFrameHooks());
  EXPECT_TRUE(FromRecorder().hasFrameHooks()) << "an inherited update counts";

  std::vector<Ref<GameObject>> passive, ticking;
  world.loadScene("s", [&] {
    for (int i = 0; i < 3; ++i) {
      passive.emplace_back(&GameObject::create("p" + std::to_string(i)));
      passive.back()->addComponent<Passive>();
      ticking.emplace_back(&GameObject::create("r" + std::to_string(i)));
      ticking.back()->addComponent<Recorder>().id = std::to_string(i);
    }
  });
  world.frame();
  // Passive parts freed (their slots compacted away) and a new ticking one added after them.
  for (auto& p : passive) destroy(*p);
  world.frame();
  GameObject::create("r3").addComponent<FromRecorder>().id = "3";
  world.frame();
  auto updatesOfAFrame = [&] {
    calls.clear();
    world.frame();
    std::vector<std::string> updates;
    for (const std::string& c : calls)
      if (c.ends_with(":update")) updates.push_back(c);
    return updates;
  };
  using Names = std::vector<std::string>;
  EXPECT_EQ(updatesOfAFrame(), (Names{"0:update", "1:update", "2:update", "3:update"}));

  // Hidden objects and switched-off components drop out, and come back in their old place.
  ticking[1]->setActive(false);
  ticking[2]->getComponent<Recorder>()->setEnabled(false);
  EXPECT_EQ(updatesOfAFrame(), (Names{"0:update", "3:update"}));
  ticking[2]->getComponent<Recorder>()->setEnabled(true);
  destroy(*GameObject::find("r3"));
  GameObject::create("r4").addComponent<Recorder>().id = "4";
  world.frame();  // compacts the lists in between
  ticking[1]->setActive(true);
  EXPECT_EQ(updatesOfAFrame(), (Names{"0:update", "1:update", "2:update", "4:update"}));
}

}  // namespace
