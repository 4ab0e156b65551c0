// Game time. Every wait, timed call, tween and fixed step counts scaled time, so nothing game-side
// advances while the time scale is 0; unscaled time always goes on. Headless runs use a fixed
// frame delta, so a run repeats exactly.
#pragma once

#include <cstdint>

namespace engine {

struct TimeState {
  double time = 0.0;          // scaled seconds since start
  double unscaledTime = 0.0;  // real (or fixed-delta) seconds since start
  float deltaTime = 0.0f;     // scaled delta of this frame
  float unscaledDeltaTime = 0.0f;
  float timeScale = 1.0f;
  float fixedDeltaTime = 0.02f;
  double fixedAccumulator = 0.0;
  std::uint64_t frameCount = 0;
  bool inFixedStep = false;
};

// Static access to the running engine's time (main thread).
class Time {
 public:
  static float time();
  static double timeAsDouble();
  // Inside fixedUpdate and the physics step this is the fixed delta, as scripts expect.
  static float deltaTime();
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static float timeScale();
  // Negative or not-a-number scales are refused (logged); 0 freezes game time.
  static void setTimeScale(float scale);
  static std::uint64_t frameCount();
};

}  // namespace engine
