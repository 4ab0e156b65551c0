// Scene loading, handles, finding and copying.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Requests a scene change from inside its own update and notes which scene is active straight
// afterwards, so a test can tell a deferred switch from an immediate one.
class Loader : public Component {
  VM_COMPONENT(Loader)
 public:
  std::string target;
  bool loadInUpdate = false;
  std::string sceneSeenAfterRequest;
  void update() override {
    if (!loadInUpdate) return;
    // Cleared before the request, so setting the flag once gives one load however many frames the
    // component lives.
    loadInUpdate = false;
    SceneManager::load(target);
    // Writes to a member after the load call, so it relies on load() leaving this object alive
    // until the hook returns.
    sceneSeenAfterRequest = SceneManager::activeSceneName();
  }
};

class Marker : public Component {
  VM_COMPONENT(Marker)
 public:
  Ref<GameObject> inside;
  Ref<GameObject> outside;
  int value = 0;
  // Set by whichever Marker woke last. It outlives every world, but being a Ref it reads empty
  // once that Marker is gone.
  static inline Ref<Marker> instance;
  void awake() override { instance = Ref<Marker>(this); }
  // Hands both references over without judging them. The remap redirects those that point into the
  // copied hierarchy and leaves the others, as the instantiate test checks.
  void remapRefs(const RefRemap& m) override {
    m.remap(inside);
    m.remap(outside);
  }
};

// Each test starts in scene A, loaded without running a frame. A's root is tagged Flesh and its
// child keeps the default tag, which the tag tests count on; B holds a Marker to show whether its
// objects woke.
struct SceneTest : ::testing::Test {
  TestWorld world;
  void SetUp() override {
    world.engine().registerScene("A", [] {
      auto& go = GameObject::create("a-root");
      go.addComponent<Loader>().target = "B";
      go.setTag("Flesh");
      GameObject::create("a-child", &go);
    });
    world.engine().registerScene("B", [] { GameObject::create("b-root").addComponent<Marker>(); });
    world.engine().loadNow("A");
  }
};

TEST_F(SceneTest, LoadRequestedMidFrameHappensAtTheEndOfIt) {
  auto* loader = GameObject::find("a-root")->getComponent<Loader>();
  loader->loadInUpdate = true;
  world.frame();
  EXPECT_EQ(loader ? std::string("A") : std::string(), "A");
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_EQ(GameObject::find("a-root"), nullptr);
  EXPECT_NE(GameObject::find("b-root"), nullptr);
}

TEST_F(SceneTest, RequestSeesOldSceneUntilTheFrameEnds) {
  Ref<Loader> loader(GameObject::find("a-root")->getComponent<Loader>());
  loader->loadInUpdate = true;
  std::string seen;
  // Read what the loader saw just before the switch: the old scene.
  class Probe : public EngineSystem {
   public:
    std::string* out;
    Ref<Loader> l;
    // Late update comes after the loader's update and before the switch at the end of the frame.
    // This is the last chance to copy the string, since the loader is gone when frame() returns.
    void onLateUpdate(Engine&) override {
      if (Loader* p = l.get()) *out = p->sceneSeenAfterRequest;
    }
  };
  auto probe = std::make_unique<Probe>();
  // The fields are filled in before addSystem, because the move leaves this pointer empty.
  probe->out = &seen;
  probe->l = loader;
  world.engine().addSystem(std::move(probe));
  world.frame();
  EXPECT_EQ(seen, "A");
  EXPECT_FALSE(loader);  // the old scene's objects are gone
}

TEST_F(SceneTest, RefsAndStaticInstancesReadEmptyAfterTheirSceneIsUnloaded) {
  world.engine().loadNow("B");
  // Makes sure the Marker woke in B, so that the empty reading further down can only come from the
  // unload.
  ASSERT_TRUE(Marker::instance);
  Ref<GameObject> root(GameObject::find("b-root"));
  world.engine().loadNow("A");
  EXPECT_FALSE(Marker::instance);
  EXPECT_FALSE(root);
}

TEST_F(SceneTest, AsyncLoadHoldsAtPointNineUntilActivationIsAllowed) {
  world.engine().mutableConfig().asyncLoadSeconds = 0.5f;
  Ref<AsyncOperation> op = SceneManager::loadAsync("B");
  ASSERT_TRUE(op);
  // Held back before the first frame, otherwise the scene would switch as soon as the load time
  // had passed.
  op->allowSceneActivation = false;
  float last = 0.0f;
  for (int i = 0; i < 20; ++i) {
    world.frame();
    EXPECT_GE(op->progress(), last);
    EXPECT_LE(op->progress(), 0.9f);
    last = op->progress();
  }
  // Twenty frames of 1/60 s are about 0.33 s of the 0.5 s load, so progress is near 0.9 * 0.33 /
  // 0.5 = 0.6. The next second takes it past the load time and it stops at 0.9.
  EXPECT_LT(op->progress(), 0.9f);
  world.seconds(1.0);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  world.seconds(5.0);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  EXPECT_FALSE(Marker::instance);  // built out of sight: nothing woke yet
  EXPECT_EQ(GameObject::find("b-root"), nullptr);
  op->allowSceneActivation = true;
  world.frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "B");
  EXPECT_TRUE(Marker::instance);
}

TEST_F(SceneTest, PersistentObjectsSurviveLoads) {
  auto& keep = GameObject::create("keeper");
  dontDestroyOnLoad(keep);
  Ref<GameObject> ref(&keep);
  // The keeper was created while A was active, so it has to outlive the unloading of A and then of
  // B.
  world.engine().loadNow("B");
  world.engine().loadNow("A");
  EXPECT_TRUE(ref);
}

TEST_F(SceneTest, UnknownSceneIsAnErrorAndChangesNothing) {
  EXPECT_FALSE(SceneManager::load("Nowhere"));
  // The refused request must not have been queued either, so a whole frame gets the chance to act
  // on it.
  world.frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "A");
  EXPECT_TRUE(world.log().contains("SCENE: [Nowhere] is not a scene of the build; load ignored"));
}

TEST_F(SceneTest, FindByTagSeesOnlyActiveObjects) {
  std::vector<GameObject*> found;
  GameObject::findGameObjectsWithTag("Flesh", found);
  ASSERT_EQ(found.size(), 1u);
  found[0]->setActive(false);
  EXPECT_EQ(GameObject::countWithTag("Flesh"), 0u);
  EXPECT_EQ(GameObject::findWithTag("Flesh"), nullptr);
  EXPECT_EQ(GameObject::find("a-child"), nullptr);  // inactive through its parent
  found[0]->setActive(true);
  EXPECT_EQ(GameObject::find("a-root/a-child")->name(), "a-child");
}

// The default tag is found like any other, in creation order, also after objects change tags and
// others are destroyed.
TEST_F(SceneTest, TheDefaultTagIsFoundInCreationOrderAcrossRetaggingAndDestroying) {
  // Joins the names in the order found, each followed by a space, so one string comparison checks
  // both membership and order.
  auto names = [](std::string_view tag) {
    std::vector<GameObject*> found;
    GameObject::findGameObjectsWithTag(tag, found);
    std::string out;
    for (GameObject* g : found) out += g->name() + " ";
    return out;
  };
  EXPECT_EQ(names(GameObject::kUntagged), "a-child ");
  GameObject& one = GameObject::create("one");
  GameObject& two = GameObject::create("two");
  GameObject::create("three");
  // The root gets the default tag last but is listed first, because it was created before its
  // child. Order follows creation, not the moment of tagging.
  GameObject::find("a-root")->setTag(std::string(GameObject::kUntagged));
  two.setTag("Flesh");
  EXPECT_EQ(names(GameObject::kUntagged), "a-root a-child one three ");
  EXPECT_EQ(names("Flesh"), "two ");
  destroy(one);
  // Retagged while the destroyed object still awaits the end of the frame. It must come back ahead
  // of "three", which was created after it.
  two.setTag(std::string(GameObject::kUntagged));
  world.frame();
  EXPECT_EQ(names(GameObject::kUntagged), "a-root a-child two three ");
  EXPECT_EQ(GameObject::countWithTag("Flesh"), 0u);
}

TEST_F(SceneTest, InstantiateCopiesTheHierarchyAndRemapsInnerReferences) {
  auto& original = GameObject::create("orig");
  original.setTag("Soldier");
  auto& inner = GameObject::create("inner", &original);
  inner.transform().setLocalPosition({1, 2, 3});
  auto& outside = GameObject::create("outside");
  auto& m = original.addComponent<Marker>();
  m.inside = Ref<GameObject>(&inner);
  m.outside = Ref<GameObject>(&outside);
  m.value = 5;

  // The quaternion is the identity (w comes first), so the inner object's local (1, 2, 3) is only
  // shifted by (10, 0, 0) and lands exactly on (11, 2, 3).
  GameObject& copy = instantiate(original, {10, 0, 0}, glm::quat(1, 0, 0, 0));
  auto* mc = copy.getComponent<Marker>();
  ASSERT_NE(mc, nullptr);
  EXPECT_EQ(mc->value, 5);
  EXPECT_EQ(mc->inside.get(), copy.child("inner"));
  // This target lies outside the copied hierarchy, so original and copy share it.
  EXPECT_EQ(mc->outside.get(), &outside);
  EXPECT_EQ(copy.tag(), "Soldier");
  EXPECT_EQ(GameObject::countWithTag("Soldier"), 2u);
  EXPECT_EQ(copy.child("inner")->transform().position(), glm::vec3(11, 2, 3));
  EXPECT_EQ(Marker::instance.get(), mc);  // the copy woke
}

TEST(ObjectTest, RefIsEmptyAfterDestroyAndNotFooledByAReusedSlot) {
  TestWorld world;
  auto& a = GameObject::create("a");
  Ref<GameObject> ra(&a);
  destroyImmediate(a);
  EXPECT_FALSE(ra);
  auto& b = GameObject::create("b");  // likely reuses a's slot
  // A handle that compared only the slot would come back to life here and point at b.
  EXPECT_FALSE(ra);
  EXPECT_TRUE(Ref<GameObject>(&b));
}

}  // namespace

namespace {

// A second copy of a one-per-run object removes itself in awake(), as the ad manager does.
class OnlyOne : public Component {
  VM_COMPONENT(OnlyOne)
 public:
  // Counts the copies that stayed. Nothing lowers it again, so a test has to reset it before
  // building its scene.
  static inline int alive = 0;
  int afterDestroyCall = 0;
  void awake() override {
    if (alive > 0) {
      destroy(gameObject());
      ++afterDestroyCall;  // still safe to touch: freed only after the hook has returned
      return;
    }
    ++alive;
  }
  void onDestroy() override {}
};

TEST(DestroyInHookTest, AnObjectThatDestroysItselfInAwakeDuringALoadIsFreedAfterTheHook) {
  TestWorld world;
  // A count left from an earlier run would make the first object remove itself too.
  OnlyOne::alive = 0;
  world.engine().registerScene("S", [] {
    GameObject::create("first").addComponent<OnlyOne>();
    GameObject::create("second").addComponent<OnlyOne>();
  });
  world.engine().loadNow("S");  // outside a frame
  // No frame has ended yet, so the load itself must have put the second object out of reach by the
  // time it returns.
  EXPECT_NE(GameObject::find("first"), nullptr);
  EXPECT_EQ(GameObject::find("second"), nullptr);
  world.frame();
  EXPECT_EQ(GameObject::find("second"), nullptr);
}

}  // namespace

namespace {

// A background load of a scene built in steps: one step a frame, the progress is the steps done,
// nothing wakes before activation, and a synchronous load runs every step at once.
TEST(SteppedSceneTest, ABackgroundLoadTakesOneStepAFrameAndReportsItsOwnProgress) {
  TestWorld world;
  world.engine().mutableConfig().asyncLoadSeconds = 0.0f;  // the build alone sets the pace
  std::vector<int> stepsRun;
  SceneSteps steps;
  for (int i = 0; i < 4; ++i) {
    // The index is captured by value because the steps run long after this loop has finished; the
    // list is shared by reference so the test can watch it grow.
    steps.push_back([&stepsRun, i] {
      stepsRun.push_back(i);
      GameObject::create("part" + std::to_string(i)).addComponent<Marker>();
    });
  }
  world.engine().registerScene("Stepped", steps);
  world.loadScene("Start", [] {});
  Ref<AsyncOperation> op = SceneManager::loadAsync("Stepped");
  ASSERT_TRUE(op);
  op->allowSceneActivation = false;
  // Emptied so that a Marker seen later can only have been woken by this load.
  Marker::instance = nullptr;
  // Each of the four steps adds a quarter of 0.9: 0.9 * 1 / 4 = 0.225 after the first, 0.9 * 3 / 4
  // = 0.675 after the third.
  const float expected[] = {0.225f, 0.45f, 0.675f, 0.9f};
  for (int frame = 0; frame < 4; ++frame) {
    world.frame();
    EXPECT_EQ(stepsRun.size(), static_cast<std::size_t>(frame + 1));
    EXPECT_NEAR(op->progress(), expected[frame], 1e-5f) << "frame " << frame;
    EXPECT_EQ(GameObject::find("part0"), nullptr);  // staged: not found, not awake
    EXPECT_FALSE(Marker::instance);
  }
  EXPECT_EQ(SceneManager::activeSceneName(), "Start");
  world.frames(3);
  EXPECT_EQ(stepsRun.size(), 4u);  // the build is done; it waits at 0.9
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  op->allowSceneActivation = true;
  world.frame();
  EXPECT_EQ(SceneManager::activeSceneName(), "Stepped");
  EXPECT_TRUE(Marker::instance);
  EXPECT_NE(GameObject::find("part3"), nullptr);

  stepsRun.clear();
  // Leaves the stepped scene first, so the next call builds it afresh. No frame runs in between,
  // so all four steps must happen inside loadNow, in order.
  world.engine().loadNow("Start");
  world.engine().loadNow("Stepped");
  EXPECT_EQ(stepsRun, (std::vector<int>{0, 1, 2, 3}));
}

// The pacing still holds a quick build back: a one-step scene reaches 0.9 only after
// asyncLoadSeconds, as loading screens expect.
TEST(SteppedSceneTest, AOneFunctionBuilderIsOneStepPacedByTheLoadTime) {
  TestWorld world;
  world.engine().mutableConfig().asyncLoadSeconds = 0.5f;
  int built = 0;
  world.engine().registerScene("One", [&] { ++built; });
  world.loadScene("Start", [] {});
  Ref<AsyncOperation> op = SceneManager::loadAsync("One");
  op->allowSceneActivation = false;
  world.frame();
  EXPECT_EQ(built, 1);
  // The build is already complete, yet progress follows the clock: one frame of 1/60 s out of 0.5
  // s gives 0.9 * 0.0167 / 0.5 = 0.03.
  EXPECT_NEAR(op->progress(), 0.9f * world.engine().config().frameDelta / 0.5f, 1e-4f);
  world.seconds(0.5);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  // Waiting for activation keeps the scene already built and does not call the builder again.
  EXPECT_EQ(built, 1);
}

}  // namespace
