/*
 * Tests the value types and helpers that need no scene: ranges parsed from text, polar
 * coordinates, random picks and wrap-around list steps. Random tests seed the generator first, so
 * their counts repeat from run to run, and the tolerances allow for the spread of a fair draw.
 * Edge inputs such as empty lists, oversized requests and malformed text are expected to give
 * defined results and not to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>
#include <unordered_set>
#include <vector>

#include "framework/cutils.h"
#include "framework/random_tools.h"
#include "framework/value_types.h"

using namespace GGame;

namespace {

TEST(ValueTypesTest, RangesParseAndCompare) {
  // Both bounds belong to the range.
  IntRange r{3, 5};
  EXPECT_TRUE(r.In(3));
  EXPECT_TRUE(r.In(5));
  EXPECT_FALSE(r.In(6));
  EXPECT_FALSE(r.In(2));

  struct ParseCase {
    const char* text;
    float min, max;
  };
  // Text is split at the dash and blanks are trimmed. Pieces after the second are ignored, a
  // single number fills both bounds, and an unreadable piece becomes 0. A negative bound therefore
  // cannot be written in this format.
  const ParseCase parses[] = {
      {"1.5-4", 1.5f, 4}, {" 2 - 3.25 -9", 2, 3.25f}, {"7", 7, 7}, {"x-2", 0, 2}, {"", 0, 0},
      {"-3", 0, 3},  // the sign is read as the separator
  };
  for (const auto& c : parses) {
    FloatRange f = FloatRange::Parse(c.text);
    EXPECT_FLOAT_EQ(f.Min, c.min) << c.text;
    EXPECT_FLOAT_EQ(f.Max, c.max) << c.text;
  }
  FloatRange f = FloatRange::Parse("1.5-4");
  EXPECT_FLOAT_EQ(f.Midlle(), 2.75f);
  EXPECT_FLOAT_EQ(f.Distance(), 2.5f);
  EXPECT_FLOAT_EQ(f.Percent(1.5f), 0);
  // The share is not clamped: (5 - 1.5) / 2.5 = 1.4, and values below the minimum come out
  // negative.
  EXPECT_NEAR(f.Percent(5), 1.4f, 1e-6);
  EXPECT_LT(f.Percent(0), 0);

  // Equality and hash look at Min alone, and Min may differ slightly: 0.00005 still counts as
  // equal, 0.0002 does not. The hash is the bit pattern of Min, with -0 mapped to the hash of +0
  // because the two compare equal.
  FloatRangeCompare cmp;
  EXPECT_TRUE(cmp.Equals({1.0f, 2}, {1.00005f, 9}));
  EXPECT_FALSE(cmp.Equals({1.0f, 2}, {1.0002f, 2}));
  EXPECT_EQ(cmp.GetHashCode({0.0f, 1}), 0);
  EXPECT_EQ(cmp.GetHashCode({-0.0f, 1}), 0);
  EXPECT_EQ(cmp.GetHashCode({1.0f, 5}), 0x3F800000);
  EXPECT_EQ(cmp.GetHashCode({-2.0f, 5}), static_cast<int>(0xC0000000u));
  std::unordered_set<FloatRange, FloatRangeCompare, FloatRangeCompare> set;
  set.insert({1.0f, 2});
  // Dropped as a duplicate, since Max takes no part in the comparison.
  set.insert({1.0f, 8});
  EXPECT_EQ(set.size(), 1u);
}

TEST(ValueTypesTest, PolarRoundTrips) {
  Polar p({0, 0}, engine::Vec2{0, 2});
  EXPECT_FLOAT_EQ(p.radius, 2);
  EXPECT_NEAR(p.angle, 90, 1e-4);
  EXPECT_NEAR(p.ToVector2().x, 0, 1e-5);
  EXPECT_NEAR(p.ToVector2().y, 2, 1e-5);
  // The start point uses angle 0 with the same radius, which gives (2, 0).
  EXPECT_NEAR(p.ToVector2Start().x, 2, 1e-5);
  EXPECT_NEAR(p.ToVector2Start().y, 0, 1e-5);
  // Angles are measured from the centre: (0, 1) seen from (1, 1) is (-1, 0), which is 180 degrees.
  Polar q({1, 1}, engine::Vec2{0, 1});
  EXPECT_NEAR(q.angle, 180, 1e-4);
  Polar s({1, 1}, 2.0f, -90.0f);
  // Converting back adds the centre: 1 + 2 * sin(-90 degrees) = -1.
  EXPECT_NEAR(s.ToVector2().y, -1, 1e-5);
}

TEST(RandomToolsTest, PickRandomGivesDistinctValuesAndAllWhenAskedForMore) {
  RandomTools::Seed(7);
  const std::vector<int> values{10, 20, 30, 40, 50};
  struct Case {
    int num;
    size_t expected;
  };
  // The requested count is limited to between 0 and the number of values, so -2 gives none and 9
  // gives all five.
  for (Case c : {Case{0, 0}, Case{-2, 0}, Case{1, 1}, Case{3, 3}, Case{5, 5}, Case{9, 5}}) {
    for (int round = 0; round < 20; ++round) {
      auto picked = RandomTools::PickRandom(values, c.num);
      ASSERT_EQ(picked.size(), c.expected) << c.num;
      auto sorted = picked;
      std::sort(sorted.begin(), sorted.end());
      // std::unique only finds neighbouring duplicates, hence the sorted copy.
      EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
      for (int v : picked) EXPECT_NE(std::find(values.begin(), values.end(), v), values.end());
    }
  }
  EXPECT_TRUE(RandomTools::PickRandom(std::vector<int>{}, 3).empty());
  // Every element can come first.
  std::map<int, int> firsts;
  for (int i = 0; i < 500; ++i) ++firsts[RandomTools::PickRandom(values, 5).front()];
  EXPECT_EQ(firsts.size(), values.size());
}

TEST(RandomToolsTest, OnePickIsUniformOrWeighted) {
  RandomTools::Seed(11);
  EXPECT_FALSE(RandomTools::PickRandomOne(std::vector<int>{}).has_value());
  EXPECT_FALSE(RandomTools::PickRandomOne(std::vector<int>{}, {1, 2}).has_value());
  EXPECT_EQ(RandomTools::PickRandomOne(std::vector<int>{4}), 4);

  std::map<int, int> uniform;
  for (int i = 0; i < 3000; ++i) ++uniform[*RandomTools::PickRandomOne(std::vector<int>{1, 2, 3})];
  for (int v : {1, 2, 3}) EXPECT_NEAR(uniform[v], 1000, 150) << v;

  std::map<char, int> weighted;
  const std::vector<char> abc{'a', 'b', 'c'};
  // Weights are relative shares: of 4000 draws about 3000 should be b and 1000 c, while a weight
  // of 0 is never drawn.
  for (int i = 0; i < 4000; ++i) ++weighted[*RandomTools::PickRandomOne(abc, {0, 3, 1})];
  EXPECT_EQ(weighted['a'], 0);
  EXPECT_NEAR(static_cast<double>(weighted['b']) / weighted['c'], 3.0, 0.45);

  // No valid draw: the first value. Surplus weight lands on the last value.
  EXPECT_EQ(RandomTools::PickRandomOne(abc, {0, 0, 0}), 'a');
  EXPECT_EQ(RandomTools::PickRandomOne(abc, {-4, 1}), 'a');
  EXPECT_EQ(RandomTools::PickRandomOne(abc, {0, 0, 0, 5}), 'c');

  // The upper bound is exclusive, yet an empty range returns its bound.
  EXPECT_EQ(RandomTools::Range(5, 5), 5);
  // A count of 0 also yields index 0, so a caller has to rule out an empty container before using
  // the result.
  EXPECT_EQ(RandomTools::PickRandomIndex(0), 0);
  for (int i = 0; i < 100; ++i) {
    int v = RandomTools::Range(-2, 1);
    EXPECT_TRUE(v >= -2 && v < 1);
  }
}

TEST(CUtilsTest, NextAndPreviousWrapAround) {
  std::list<int> l{1, 2, 3};
  auto last = std::prev(l.end());
  // Stepping past either end wraps, so the helper returns a real element and not end().
  EXPECT_EQ(*CUtils::Next(l, last), 1);
  EXPECT_EQ(*CUtils::Next(l, l.begin()), 2);
  EXPECT_EQ(*CUtils::Previous(l, l.begin()), 3);
  EXPECT_EQ(*CUtils::Previous(l, last), 2);
}

}  // namespace
