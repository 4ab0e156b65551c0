// Steady-state frames of the whole runtime (store, then the game's system list: input, UI events,
// physics, ads, tweens, audio, platform, touch) allocate nothing with 200 UI elements under a
// moving pointer and a held finger, 100 resting rigid bodies and a character controller walking
// under gravity.
#include <gtest/gtest.h>

#include "app/systems.h"
#include "engine/core/engine.h"
#include "engine/input/input_system.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/runtime/runtime.h"
#include "tests/alloc/alloc_counter.h"
#include "tests/support/physics_scene.h"
#include "tests/support/ui_stress_scene.h"

using namespace engine;

namespace {

class Pacer : public Component {
  VM_COMPONENT(Pacer)
 public:
  CharacterController* controller = nullptr;
  float speed = 3.0f;
  float vy = 0.0f;
  int turns = 0;
  void fixedUpdate() override {
    // On the ground a constant -1 keeps pressing the controller onto the floor, so fall speed does
    // not build up. In the air gravity adds to vy on each step.
    vy = controller->isGrounded() ? -1.0f : vy - 9.81f * Time::deltaTime();
    const float z = transform().position().z;
    // The sign of speed is tested along with the position, so one crossing turns the walker once.
    // At z = 6.05 with speed 3 it flips to -3, and if the next step is still beyond 6 it does not
    // flip back.
    if ((z > 6.0f && speed > 0.0f) || (z < -6.0f && speed < 0.0f)) {
      speed = -speed;
      ++turns;
    }
    controller->move(glm::vec3(0.0f, vy, speed) * Time::deltaTime());
  }
};

TEST(RuntimeAllocation, UiPhysicsAndACharacterInSteadyStateAllocateNothing) {
  RuntimeOptions options = app::gameRuntimeOptions();
  options.memoryStore = true;
  options.engine.frameDelta = 0.02f;
  Runtime rt(options);
  testing_support::UiStressScene ui;
  Pacer* pacer = nullptr;
  std::vector<Rigidbody*> bodies;
  rt.engine().registerScene("stress", [&] {
    ui = testing_support::buildUiStressScene(200);
    testing_support::makeFloor(60.0f);
    testing_support::makeBoxGrid(100, 2.0f);
    auto& player = GameObject::create("Player");
    player.transform().setPosition({41.0f, 0.0f, 0.0f});
    auto& cc = player.addComponent<CharacterController>();
    cc.center = {0.0f, 1.0f, 0.0f};
    pacer = &player.addComponent<Pacer>();
    // fixedUpdate uses this pointer unchecked, so it is set while the scene is being built, before
    // a frame runs.
    pacer->controller = &cc;
  });
  rt.engine().loadNow("stress");
  rt.engine().forEachComponent([&](Component& c) {
    if (auto* rb = dynamic_cast<Rigidbody*>(&c)) bodies.push_back(rb);
  });
  ASSERT_EQ(bodies.size(), 100u);
  ASSERT_FALSE(ui.path.empty());

  InputSystem& input = *InputSystem::active();
  // No Up is ever queued for finger 3, so it stays held through the warm-up and the measured
  // frames.
  input.queueTouch(3, PointerAction::Down, ui.button.x, ui.button.y);
  std::size_t step = 0;
  auto frame = [&] {
    // step keeps counting across both loops, and the modulo starts the path again at its end.
    const glm::vec2 p = ui.path[step++ % ui.path.size()];
    input.queueMouseMove(p.x, p.y);
    rt.engine().frame();
  };
  for (int i = 0; i < 600; ++i) frame();
  for (Rigidbody* rb : bodies) ASSERT_TRUE(rb->sleeping());
  const int turnsBefore = pacer->turns;

  alloc::AllocationScope scope;
  // Bullet's count is a running total kept apart from operator new, so only its difference over
  // the measured frames matters.
  const std::uint64_t bulletBefore = PhysicsWorld::bulletAllocations();
  for (int i = 0; i < 300; ++i) frame();
  EXPECT_EQ(scope.count(), 0u);
  EXPECT_EQ(PhysicsWorld::bulletAllocations() - bulletBefore, 0u);
  // At 0.02 s a frame, 300 frames last 6 s. Crossing from -6 to 6 at speed 3 takes about 4 s, so
  // at least one turn falls inside.
  EXPECT_GE(pacer->turns - turnsBefore, 1);  // the measured frames did move the character
}

}  // namespace
