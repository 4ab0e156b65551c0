// Steady-state frames of the core allocate nothing: 1,000 updating components, a routine that
// keeps waiting, and a repeating timed call.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/test_world.h"

using namespace engine;

namespace {

class Busy : public Component {
  VM_COMPONENT(Busy)
 public:
  // These names are what the test passes to startRoutine("Loop") and invokeRepeating("Tick"), so a
  // renamed entry must change there too.
  static void methods(MethodTable<Busy>& t) {
    t.add("Tick", &Busy::Tick);
    t.add("Loop", &Busy::Loop);
  }
  int ticks = 0;
  int loops = 0;
  float sum = 0.0f;
  Ref<GameObject> other;
  void Tick() { ++ticks; }
  Routine Loop() {
    for (;;) {
      ++loops;
      co_await WaitForSeconds{0.1f};
      co_await NextFrame{};
    }
  }
  void update() override {
    sum += Time::deltaTime();
    // Each object reads the position of the one created before it. The first holds a null
    // reference, so it skips the read.
    if (GameObject* o = other.get()) sum += o->transform().position().x;
  }
};

TEST(CoreAllocation, SteadyStateFramesAllocateNothing) {
  testing_support::TestWorld world;
  Busy* driver = nullptr;
  std::vector<GameObject*> tagged;
  world.loadScene("s", [&] {
    GameObject* prev = nullptr;
    for (int i = 0; i < 1000; ++i) {
      auto& go = GameObject::create("o" + std::to_string(i));
      go.setTag(i % 2 ? "Flesh" : "Untagged");
      auto& b = go.addComponent<Busy>();
      b.other = Ref<GameObject>(prev);
      prev = &go;
      if (i == 0) driver = &b;
    }
  });
  world.frames(2);
  driver->startRoutine("Loop");
  driver->invokeRepeating("Tick", 0.0f, 0.05f);
  // Room for all 1000 objects is reserved before counting starts, so filling the list with matches
  // never has to grow it.
  tagged.reserve(1000);
  world.frames(30);  // let every list reach its working size

  alloc::AllocationScope scope;
  for (int i = 0; i < 100; ++i) {
    world.frame();
    GameObject::findGameObjectsWithTag("Flesh", tagged);
  }
  EXPECT_EQ(scope.count(), 0u);
  // Odd indices from 0 to 999 carry the Flesh tag, which makes 500. Seeing 500 after 100 searches
  // also shows that each search replaces the list instead of appending to it.
  EXPECT_EQ(tagged.size(), 500u);
  EXPECT_GT(driver->ticks, 30);
  EXPECT_GT(driver->loops, 10);
}

}  // namespace
