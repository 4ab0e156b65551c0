// Physics costs: one fixed step with 100 boxes falling onto the level floor and landing, one
// step with the same 100 boxes at rest, a ray cast across the scene, and a character
// controller move along the floor.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "tests/support/physics_scene.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kBodies = 100;

struct Scene {
  Engine engine{testing_support::PhysicsTestWorld::stepConfig()};
  PhysicsWorld& physics = installPhysics(engine);
  std::vector<Rigidbody*> bodies;
  std::vector<glm::vec3> starts;

  Scene() {
    Log::setEchoLevel(LogLevel::Warning);
    testing_support::makeFloor(60.0f);
    testing_support::makeBoxGrid(kBodies, 6.0f);
    engine.forEachComponent([&](Component& c) {
      if (auto* rb = dynamic_cast<Rigidbody*>(&c)) {
        bodies.push_back(rb);
        starts.push_back(rb->transform().position());
      }
    });
    engine.frame();
  }
  void dropAgain() {
    for (std::size_t i = 0; i < bodies.size(); ++i) {
      bodies[i]->transform().setPosition(starts[i]);
      bodies[i]->transform().setRotation(glm::quat(1, 0, 0, 0));
      bodies[i]->setVelocity(glm::vec3(0.0f));
      bodies[i]->setAngularVelocity(glm::vec3(0.0f));
    }
  }
  void step() { physics.onFixedStep(engine, kStep); }
};

// From 6 m a box falls for about 50 steps, lands and settles: 150 steps cover the fall, the
// impacts and the settling, then the boxes are put back up.
void BM_StepFallingAndLanding(benchmark::State& state) {
  Scene s;
  int n = 0;
  for (auto _ : state) {
    if (++n == 150) {
      state.PauseTiming();
      s.dropAgain();
      n = 0;
      state.ResumeTiming();
    }
    s.step();
  }
  state.SetLabel("100 bodies, per step");
}
BENCHMARK(BM_StepFallingAndLanding)->Unit(benchmark::kMicrosecond);

void BM_StepResting(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 600; ++i) s.step();
  int sleeping = 0;
  for (Rigidbody* rb : s.bodies) sleeping += rb->sleeping() ? 1 : 0;
  for (auto _ : state) s.step();
  state.counters["sleeping"] = sleeping;
  state.SetLabel("100 resting bodies, per step");
}
BENCHMARK(BM_StepResting)->Unit(benchmark::kMicrosecond);

// A shot across the scene: over the floor, through the grid of resting boxes.
void BM_Raycast(benchmark::State& state) {
  Scene s;
  for (int i = 0; i < 600; ++i) s.step();
  RaycastHit hit;
  int hits = 0;
  for (auto _ : state) {
    hits += Physics::raycast({-40.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, 100.0f, hit) ? 1 : 0;
    benchmark::DoNotOptimize(hit);
  }
  if (hits != static_cast<int>(state.iterations())) state.SkipWithError("the ray missed");
  state.SetLabel("per ray");
}
BENCHMARK(BM_Raycast);

// A player walking on the floor, back and forth along a lane clear of the boxes.
void BM_ControllerMove(benchmark::State& state) {
  Scene s;
  auto& player = GameObject::create("Player");
  player.transform().setPosition({41.0f, 0.0f, 0.0f});
  auto& cc = player.addComponent<CharacterController>();
  cc.center = {0.0f, 1.0f, 0.0f};
  for (int i = 0; i < 600; ++i) s.step();
  float dir = 1.0f;
  for (auto _ : state) {
    const float z = player.transform().position().z;
    if ((z > 10.0f && dir > 0.0f) || (z < -10.0f && dir < 0.0f)) dir = -dir;
    cc.move({0.0f, -0.02f, 0.1f * dir});
  }
  if (!cc.isGrounded()) state.SkipWithError("the controller left the floor");
  state.SetLabel("per move");
}
BENCHMARK(BM_ControllerMove);

}  // namespace

BENCHMARK_MAIN();
