#include "platform/radial_fill.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::Vec2;
using platform::RadialFillFan;

// Area of the fan (centre first) over the unit square.
float FanArea(const std::vector<Vec2>& fan) {
  float a = 0;
  for (size_t i = 1; i + 1 < fan.size(); ++i)
    a += std::abs(Vec2::Cross(fan[i] - fan[0], fan[i + 1] - fan[0])) / 2;
  return a;
}

bool OnEdge(Vec2 p) {
  auto near = [](float v, float t) { return std::abs(v - t) < 1e-5f; };
  return near(p.x, 0) || near(p.x, 1) || near(p.y, 0) || near(p.y, 1);
}

TEST(RadialFillFan, CoversTheFilledShareOfTheSquare) {
  for (int origin = 0; origin < 4; ++origin)
    for (bool cw : {true, false})
      for (float amount : {0.1f, 0.25f, 0.3f, 0.5f, 0.77f, 1.0f}) {
        auto fan = RadialFillFan(amount, origin, cw);
        // A radial sweep over a square does not cover area in proportion to its angle
        // except at multiples of 45 degrees; the eighths are exact.
        const float eighths = amount * 8;
        if (std::abs(eighths - std::round(eighths)) < 1e-4f) {
          EXPECT_NEAR(FanArea(fan), amount, 1e-4f) << origin << cw << amount;
        }
        for (size_t i = 1; i < fan.size(); ++i) EXPECT_TRUE(OnEdge(fan[i])) << i;
      }
}

TEST(RadialFillFan, StartsOnTheOriginSideAndTurnsTheAskedWay) {
  struct Case {
    int origin;
    Vec2 start;
  } cases[] = {{0, {0.5f, 0}}, {1, {1, 0.5f}}, {2, {0.5f, 1}}, {3, {0, 0.5f}}};
  for (const Case& c : cases) {
    for (bool cw : {true, false}) {
      auto fan = RadialFillFan(0.1f, c.origin, cw);
      ASSERT_GE(fan.size(), 3u);
      EXPECT_NEAR(fan[1].x, c.start.x, 1e-5f);
      EXPECT_NEAR(fan[1].y, c.start.y, 1e-5f);
      // Clockwise turns the outline the negative way around the centre.
      const float turn = Vec2::Cross(fan[1] - fan[0], fan.back() - fan[0]);
      EXPECT_EQ(turn < 0, cw) << c.origin;
    }
  }
}

TEST(RadialFillFan, NothingForNothingAndClampsAboveOne) {
  EXPECT_LT(RadialFillFan(0, 0, true).size(), 3u);
  EXPECT_LT(RadialFillFan(-1, 0, true).size(), 3u);
  EXPECT_LT(RadialFillFan(std::nanf(""), 0, true).size(), 3u);
  EXPECT_NEAR(FanArea(RadialFillFan(3, 2, false)), 1, 1e-4f);
}

}  // namespace
