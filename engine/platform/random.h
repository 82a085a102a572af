#pragma once
#include <cstdint>

#include "engine/math/vec.h"

namespace engine {

// The shared random generator of the current world. The generator is Marsaglia's
// xorshift128 (period 2^128 - 1); InitState expands the seed into its four words with the
// Knuth multiplier 1812433253, so one seed always gives the same sequence. A world that
// never seeds starts from seed 0, keeping headless runs reproducible.
class Random {
 public:
  static void InitState(int seed);
  // Uniform in [0, 1], both ends included.
  static float value();
  // A whole number uniform in [a, b); a when b <= a.
  static int Range(int a, int b);
  // Uniform in [a, b] (b may be below a).
  static float Range(float a, float b);
  // A point uniform in the ball of radius 1.
  static Vec3 insideUnitSphere();
  // The next raw 32-bit output.
  static uint32_t NextUInt();
};

// The generator itself, for code that wants one of its own.
class Xorshift128 {
 public:
  explicit Xorshift128(int seed = 0) { Seed(seed); }
  void Seed(int seed);
  uint32_t Next();

 private:
  uint32_t x_ = 0, y_ = 0, z_ = 0, w_ = 0;
};

}  // namespace engine
