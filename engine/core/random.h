// The engine's one random source, seeded (--seed) so a run repeats exactly.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  // Uniform integer from a to b, both ends possible (a > b swaps them).
  static int range(int a, int b);
  // Uniform float in [0, 1).
  static float value();
  static float range(float a, float b);
  static void seed(std::uint64_t seed);
};

// A small, fast generator with a state that fits in a register pair (xoshiro-style mixing);
// the same seed gives the same sequence on every platform.
class RandomGenerator {
 public:
  explicit RandomGenerator(std::uint64_t seed = 0x5eed) { reseed(seed); }
  void reseed(std::uint64_t seed);
  std::uint64_t next();
  int range(int a, int b);
  float value();

 private:
  std::uint64_t s_[4];
};

}  // namespace engine
