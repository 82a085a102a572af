/*
 * Checks the engine's random source by reseeding it with fixed seeds and drawing enough values to
 * judge the results by statistics. Draws gives the raw sequence for one seed, while the other
 * tests look at bounds, coverage and spread. Each test creates a World before it draws.
 */
#include "engine/platform/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

std::vector<uint32_t> Draws(int seed, int n) {
  Random::InitState(seed);
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(Random::NextUInt());
  return out;
}

TEST(Random, SameSeedSameSequenceInAnyWorld) {
  std::vector<uint32_t> a, b;
  {
    World w;
    a = Draws(123, 50);
    EXPECT_EQ(Draws(123, 50), a);
    EXPECT_NE(Draws(124, 50), a);
  }
  World w;
  b = Draws(123, 50);
  EXPECT_EQ(a, b);
}

TEST(Random, IntRangesStayInsideAndCoverTheirValues) {
  World w;
  Random::InitState(7);
  // The upper bound is exclusive, so {1, 51} has 50 values and 5000 draws give each about 100
  // chances to appear.
  struct Case {
    int a, b;
  } cases[] = {{0, 1}, {1, 51}, {-5, 5}, {0, 3}, {INT_MIN, INT_MAX}, {-3, -1}};
  for (auto c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ".." << c.b);
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) {
      int v = Random::Range(c.a, c.b);
      ASSERT_GE(v, c.a);
      ASSERT_LT(v, c.b);
      ++seen[v];
    }
    // INT_MAX - INT_MIN does not fit an int, so the width is taken in 64 bits before narrow ranges
    // are picked out.
    if (static_cast<int64_t>(c.b) - c.a <= 50) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a));  // every value appears
    }
  }
  // An empty or reversed range gives back its first argument, so (5, 2) yields 5.
  for (auto [a, b] : {std::pair{5, 5}, {5, 2}, {INT_MAX, INT_MIN}})
    EXPECT_EQ(Random::Range(a, b), a);
}

TEST(Random, FloatsAndSpherePoints) {
  World w;
  Random::InitState(99);
  double sum = 0;
  float lo = 1, hi = 0;
  for (int i = 0; i < 20000; ++i) {
    float v = Random::value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
    sum += v;
  }
  EXPECT_NEAR(sum / 20000, 0.5, 0.02);
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  for (int i = 0; i < 1000; ++i) {
    float f = Random::Range(-2.f, 3.f);
    ASSERT_GE(f, -2.f);
    ASSERT_LE(f, 3.f);
  }
  Vec3 mean{};
  int outer = 0;
  for (int i = 0; i < 20000; ++i) {
    Vec3 p = Random::insideUnitSphere();
    ASSERT_LE(p.Length(), 1.0001f);
    mean += p;
    // 0.7937 cubed is about 0.5; a radius drawn evenly would land here only about 21% of the time.
    if (p.Length() > 0.7937f) ++outer;  // the outer half of the ball's volume
  }
  mean = mean / 20000.f;
  EXPECT_LT(mean.Length(), 0.03f);
  EXPECT_NEAR(outer / 20000.0, 0.5, 0.03);
}

}  // namespace
