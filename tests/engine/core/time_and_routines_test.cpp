// Scaled time, timed calls by name and routines: what freezes at time scale 0, when steps run,
// and when routines end.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/support/test_world.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Each test builds a small scene in a TestWorld, starts timed calls or routines on a component,
// advances the world by frames or seconds, and reads back plain counters. Counter's methods bump
// those counters, so elapsed time shows up as a number. TimeTest gives each of its tests a fresh
// world with one live Counter. Later components destroy or hide their own object from inside a
// routine step, which checks the order in which the engine ends a routine and frees its object.
class Counter : public Component {
  VM_COMPONENT(Counter)
 public:
  int ticks = 0;
  int fixed = 0;
  int steps = 0;
  int afterWait = 0;
  float waitSeconds = 1.0f;
  // These strings are what startRoutine, invokeRepeating, call and Event::bind look up. A method
  // missing from the table cannot be reached by name, whatever its C++ visibility.
  static void methods(MethodTable<Counter>& t) {
    t.add("Tick", &Counter::Tick);
    t.add("Loop", &Counter::Loop);
    t.add("WaitThen", &Counter::WaitThen);
    t.add("Select", &Counter::Select);
  }
  void Tick() { ++ticks; }
  void Select(int level) { ticks = level; }
  void fixedUpdate() override { ++fixed; }
  // Counts before it waits, so the step taken at the start is already visible: after t seconds of
  // scaled time, steps is 1 plus the whole seconds passed.
  Routine Loop() {
    for (;;) {
      ++steps;
      co_await WaitForSeconds{1.0f};
    }
  }
  Routine WaitThen() {
    co_await WaitForSeconds{waitSeconds};
    ++afterWait;
  }
};

struct TimeTest : ::testing::Test {
  TestWorld world;
  // Owned by the scene. It dangles once a test destroys the object, so such tests must not read
  // through it afterwards.
  Counter* counter = nullptr;
  void SetUp() override {
    world.loadScene("s", [&] { counter = &GameObject::create("c").addComponent<Counter>(); });
    world.frame();
  }
};

TEST_F(TimeTest, FirstStepOfARoutineRunsAtOnce) {
  counter->startRoutine("Loop");
  EXPECT_EQ(counter->steps, 1);
  world.seconds(1.0);
  EXPECT_EQ(counter->steps, 2);
  // Three more one-second waits end here, taking steps from 2 to 5.
  world.seconds(3.0);
  EXPECT_EQ(counter->steps, 5);
}

TEST_F(TimeTest, TimeScaleZeroFreezesWaitsTimedCallsAndFixedStepsButNotUnscaledTime) {
  counter->startRoutine("WaitThen");
  counter->invokeRepeating("Tick", 0.5f, 0.5f);
  // SetUp has already run a frame, so the fixed count may not be zero; compare against this
  // baseline.
  const int fixedBefore = counter->fixed;
  const float unscaledBefore = Time::unscaledTime();
  Time::setTimeScale(0.0f);
  world.seconds(10.0);
  EXPECT_EQ(counter->afterWait, 0);
  EXPECT_EQ(counter->ticks, 0);
  EXPECT_EQ(counter->fixed, fixedBefore);
  EXPECT_NEAR(Time::unscaledTime() - unscaledBefore, 10.0f, 1e-3f);
  Time::setTimeScale(1.0f);
  // Nothing is caught up for the ten frozen seconds: the one-second wait still needs its full
  // second, and the repeating call fires at 0.5 and 1.0, giving 2 ticks.
  world.seconds(1.0);
  EXPECT_EQ(counter->afterWait, 1);
  EXPECT_EQ(counter->ticks, 2);
  EXPECT_GT(counter->fixed, fixedBefore);
}

TEST_F(TimeTest, InvokeRepeatingTicksEverySecondFromItsDelayUntilCancelled) {
  counter->invokeRepeating("Tick", 2.0f, 1.0f);
  // Stops just short of the 2 s delay; the next 0.02 s crosses it. Running on to 5.01 s adds the
  // calls at 3, 4 and 5, hence 4 in total.
  world.seconds(1.99);
  EXPECT_EQ(counter->ticks, 0);
  world.seconds(0.02);
  EXPECT_EQ(counter->ticks, 1);
  world.seconds(3.0);
  EXPECT_EQ(counter->ticks, 4);
  EXPECT_TRUE(counter->isInvoking("Tick"));
  counter->cancelInvoke("Tick");
  world.seconds(3.0);
  EXPECT_EQ(counter->ticks, 4);
  EXPECT_FALSE(counter->isInvoking("Tick"));
}

TEST_F(TimeTest, RoutineEndsWithItsObject) {
  counter->startRoutine("Loop");
  // Deactivating ends the routine rather than pausing it, and the count drops at once, without a
  // frame in between.
  counter->gameObject().setActive(false);
  EXPECT_EQ(counter->runningRoutines(), 0);
  counter->gameObject().setActive(true);
  world.seconds(2.0);
  EXPECT_EQ(counter->steps, 1);  // not resumed after reactivation

  counter->startRoutine("Loop");
  EXPECT_EQ(world.engine().routineCount(), 1u);
  destroyImmediate(counter->gameObject());
  // The engine-wide count is read after a frame, since an ended routine's entry may stay listed
  // until then.
  world.frame();
  EXPECT_EQ(world.engine().routineCount(), 0u);
}

TEST_F(TimeTest, RoutineStoppedByName) {
  counter->startRoutine("Loop");
  counter->startRoutine("WaitThen");
  counter->stopRoutine("Loop");
  EXPECT_EQ(counter->runningRoutines(), 1);
  // Long enough for both one-second waits, so steps staying at 1 shows that Loop was stopped while
  // WaitThen ran on.
  world.seconds(1.1);
  EXPECT_EQ(counter->steps, 1);
  EXPECT_EQ(counter->afterWait, 1);
}

TEST_F(TimeTest, UnknownNamesAndWrongArgumentsAreErrorsNotSilentNoOps) {
  EXPECT_FALSE(counter->call("Nope"));
  EXPECT_TRUE(world.log().contains("CALL: [Counter] has no method 'Nope'"));
  EXPECT_FALSE(counter->call("Select", MethodArg{std::string("x")}));
  EXPECT_TRUE(counter->call("Select", MethodArg{7}));
  EXPECT_EQ(counter->ticks, 7);
  counter->invoke("Missing", 1.0f);
  // An unknown name must leave no pending entry behind that would fail later, when its time came.
  EXPECT_EQ(world.engine().invokeCount(), 0u);
  EXPECT_FALSE(counter->startRoutine("Tick"));  // not a routine
}

TEST_F(TimeTest, NegativeOrNanTimeScaleIsRefused) {
  Time::setTimeScale(-1.0f);
  // NaN fails every ordered comparison, so a bare "less than zero" test would let it through.
  Time::setTimeScale(std::nanf(""));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST(RandomTest, RangeIsInclusiveAtBothEndsAndRepeatsWithTheSeed) {
  RandomGenerator a(42), b(42);
  bool low = false, high = false;
  // With four possible values, 2000 draws make missing either end practically impossible. b draws
  // once per draw of a to keep the two sequences in step.
  for (int i = 0; i < 2000; ++i) {
    const int v = a.range(100, 103);
    ASSERT_GE(v, 100);
    ASSERT_LE(v, 103);
    low |= v == 100;
    high |= v == 103;
    ASSERT_EQ(v, b.range(100, 103));
  }
  EXPECT_TRUE(low && high);
  EXPECT_EQ(a.range(5, 5), 5);
  // A one-value range at the lowest int, where careless span arithmetic would overflow.
  EXPECT_EQ(a.range(INT32_MIN, INT32_MIN), INT32_MIN);
}

}  // namespace

#include "engine/core/event.h"

namespace {

TEST_F(TimeTest, EventBindingsAreCheckedWhenBoundAndSkipDeadTargets) {
  Event ev;
  EXPECT_THROW(ev.bind(*counter, "btn_missing"), BindingError);
  EXPECT_THROW(ev.bind(*counter, "Select"), BindingError);  // needs an int
  // The argument is stored with the binding, so invoke() needs none and Select receives 12.
  ev.bind(*counter, "Select", MethodArg{12});
  int plain = 0;
  ev.add([&] { ++plain; });
  ev.invoke();
  EXPECT_EQ(counter->ticks, 12);
  EXPECT_EQ(plain, 1);
  destroyImmediate(counter->gameObject());
  // The binding to the destroyed Counter is skipped, while the plain listener has no target object
  // and still runs, taking plain to 2.
  ev.invoke();
  EXPECT_EQ(plain, 2);
}

}  // namespace

namespace {

// A routine whose step hides its own object: the routine ends there, and its frame is freed
// only once the step has returned (the sanitizer build checks the "only once").
class SelfHider : public Component {
  VM_COMPONENT(SelfHider)
 public:
  int before = 0;
  int after = 0;
  static void methods(MethodTable<SelfHider>& t) { t.add("HideLater", &SelfHider::HideLater); }
  Routine HideLater() {
    ++before;
    co_await WaitForSeconds{0.5f};
    gameObject().setActive(false);
    ++after;  // still running: the step goes on to its next wait
    co_await WaitForSeconds{0.5f};
    ++after;  // never reached
  }
};

TEST(RoutineSelfStop, ARoutineThatHidesItsOwnObjectEndsAfterItsStep) {
  TestWorld world;
  SelfHider* h = nullptr;
  world.loadScene("s", [&] { h = &GameObject::create("h").addComponent<SelfHider>(); });
  world.frame();
  EXPECT_TRUE(h->startRoutine("HideLater"));
  // Covers both 0.5 s waits, so after staying at 1 means the routine ended, not that time ran out.
  world.seconds(2.0);
  EXPECT_EQ(h->before, 1);
  EXPECT_EQ(h->after, 1);
  EXPECT_FALSE(h->gameObject().activeSelf());
  EXPECT_EQ(world.engine().routineCount(), 0u);
}

}  // namespace

namespace {

// A routine that destroys its own object (or its own component, or an ancestor) at once: the
// object stays until the end of the frame, the routine finishes its step, and nothing is freed
// under it. An unrelated object still goes at once.
class SelfDestroyer : public Component {
  VM_COMPONENT(SelfDestroyer)
 public:
  enum class What { Object, Component, Parent, Other };
  What what = What::Object;
  Ref<GameObject> other;
  int afterDestroy = 0;
  bool otherGoneAtOnce = false;
  Routine Run() {
    // The first step runs inside startRoutine, so this wait moves the destruction into the next
    // world.frame().
    co_await NextFrame{};
    switch (what) {
      case What::Object:
        destroyImmediate(gameObject());
        break;
      case What::Component:
        destroyImmediate(*this);
        break;
      case What::Parent:
        destroyImmediate(*gameObject().parent());
        break;
      case What::Other:
        destroyImmediate(*other);
        // A Ref tests false once its object is destroyed, so this records whether that happened
        // before the call returned.
        otherGoneAtOnce = !other;
        break;
    }
    afterDestroy = static_cast<int>(gameObject().components().size());  // touches its own object
    co_await WaitForSeconds{1.0f};
    ++afterDestroy;  // never reached: the routine ended with its object
  }
};

TEST(DestroyImmediateFromARoutine, WaitsForTheEndOfTheFrameWhenTheRoutineWouldLoseItsObject) {
  using What = SelfDestroyer::What;
  for (What what : {What::Object, What::Component, What::Parent, What::Other}) {
    TestWorld world;
    SelfDestroyer* d = nullptr;
    Ref<GameObject> parent;
    world.loadScene("s", [&] {
      GameObject& p = GameObject::create("parent");
      parent = Ref<GameObject>(&p);
      d = &GameObject::create("holder", &p).addComponent<SelfDestroyer>();
      d->what = what;
      d->other = Ref<GameObject>(&GameObject::create("other"));
    });
    // d may dangle after the frame below, so survival is checked through Refs; d itself is read
    // just in the Other case, where its object lives on.
    Ref<SelfDestroyer> ref(d);
    Ref<GameObject> holder(&d->gameObject());
    LogCapture log;
    // Started from a Routine value because SelfDestroyer registers no method names.
    d->startRoutine(d->Run());
    world.frame();  // the step that destroys
    if (what == What::Other) {
      EXPECT_TRUE(d->otherGoneAtOnce);
      EXPECT_TRUE(ref);
      EXPECT_TRUE(log.lines().empty());
      continue;
    }
    EXPECT_FALSE(ref) << static_cast<int>(what);  // gone at the end of that frame
    // Destroying the component alone leaves its holder; destroying the holder or its parent takes
    // the holder too.
    EXPECT_EQ(static_cast<bool>(holder), what == What::Component);
    EXPECT_EQ(static_cast<bool>(parent), what != What::Parent);
    // The log names what was passed to destroyImmediate, by its path in the hierarchy, not the
    // object whose routine is running.
    const char* line = what == What::Object      ? "parent/holder"
                       : what == What::Component ? "SelfDestroyer on parent/holder"
                                                 : "parent";
    EXPECT_TRUE(log.contains("ENGINE: [destroyImmediate] " + std::string(line) +
                             " is running a routine; destroyed at the end of the frame"))
        << log.texts().front();
    world.frame();  // the ended routine's entry is dropped
    EXPECT_EQ(world.engine().routineCount(), 0u);
  }
}

}  // namespace
