// Test fixture of the ad simulation: a headless engine with the simulation installed, a scene
// with one object to register ads with, and deterministic defaults (every load fills after one
// second, an ad lasts five).
#pragma once

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "kits/adsim/ad_sim_system.h"
#include "tests/support/test_world.h"

namespace adsim_test {

inline adsim::Config deterministicConfig() {
  adsim::Config c;
  c.fillRate = 1.0;
  c.latencySeconds = 1.0;
  c.adLengthSeconds = 5.0;
  return c;
}

struct SimWorld {
  testing_support::TestWorld world;
  adsim::AdSimSystem* sim = nullptr;
  engine::GameObject* owner = nullptr;

  explicit SimWorld(adsim::Config config = deterministicConfig()) {
    sim = &adsim::installAdSim(world.engine(), std::move(config));
    world.loadScene("ads", [this] { owner = &engine::GameObject::create("owner"); });
  }
};

}  // namespace adsim_test
