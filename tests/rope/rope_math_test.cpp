/*
 * Checks the plane geometry that ropes winding round pins rely on: tangent points from an outside
 * point to a circle, angles between vectors, rotation, and choosing one tangent by an align point.
 * Most tests walk a table of hand-worked cases, and rotation and tangent choice run through both
 * RopeMath and RopeMath2, which must agree on valid input. Turn direction is the thing to watch:
 * signed angles grow counter-clockwise, while a positive rotation turns clockwise. The tests share
 * no state, so their order does not matter.
 */
#include "rope/rope_math.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/log_capture.h"

using engine::Vec2;

namespace {

constexpr float kEps = 1e-5f;
// Height of the tangent points on a unit circle seen from twice its radius: sqrt(1 - 0.5 * 0.5),
// with the foot at 0.5 along the line to the point.
constexpr float kHalfSqrt3 = 0.8660254f;

void ExpectNear(Vec2 expected, Vec2 actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
}

TEST(RopeMathTangents, PairSidesFromOutsidePoint) {
  struct Case {
    Vec2 center;
    float r;
    Vec2 p;
    Vec2 a, b;  // a counter-clockwise of the direction to p, b clockwise
  };
  const Case cases[] = {
      {{0, 0}, 1, {2, 0}, {0.5f, kHalfSqrt3}, {0.5f, -kHalfSqrt3}},
      {{1, 1}, 1, {1, 3}, {1 - kHalfSqrt3, 1.5f}, {1 + kHalfSqrt3, 1.5f}},
      {{0, 0}, 0.5f, {0, -1}, {0.5f * kHalfSqrt3, -0.25f}, {-0.5f * kHalfSqrt3, -0.25f}},
  };
  for (const Case& c : cases) {
    Vec2 a, b;
    ASSERT_TRUE(RopeMath::CircleTangents_2(c.center, c.r, c.p, a, b));
    ExpectNear(c.a, a);
    ExpectNear(c.b, b);
    // Both touch the circle and are perpendicular to the line from p.
    EXPECT_NEAR(c.r, Vec2::Distance(a, c.center), kEps);
    EXPECT_NEAR(0, Vec2::Dot(a - c.center, a - c.p), kEps);
  }
}

TEST(RopeMathTangents, PointOnOrInsideCircleGivesNoneAndKeepsOutputs) {
  // Two points on the rim of the radius 2 circle, one inside it, and the centre itself.
  const Vec2 inside[] = {{2, 0}, {0.5f, 0}, {0, 0}, {0, -2}};
  for (Vec2 p : inside) {
    // Distinct marker values, so a write to either output or a swap of the two shows up.
    Vec2 a{7, 7}, b{-7, -7};
    EXPECT_FALSE(RopeMath::CircleTangents_2({0, 0}, 2, p, a, b));
    EXPECT_EQ(Vec2(7, 7), a);
    EXPECT_EQ(Vec2(-7, -7), b);
  }
}

TEST(RopeMathAngles, SignedAndUnsignedTable) {
  struct Case {
    Vec2 a, b;
    // Turn from a to b, counter-clockwise positive; exactly opposite vectors give +180, and a zero
    // vector gives 0.
    float signedDeg;
  };
  const Case cases[] = {
      {{1, 0}, {0, 1}, 90},
      {{1, 0}, {0, -1}, -90},
      {{1, 0}, {1, 0}, 0},
      {{1, 0}, {-1, 0}, 180},
      {{0, 1}, {0, -1}, 180},
      {{1, 0}, {0, 0}, 0},
      {{0, 0}, {0, 0}, 0},
      {{1, 1}, {-1, 0}, 135},
      {{1, 0}, {-1, -1}, -135},
      {{2, 0}, {1, 1.7320508f}, 60},
      {{0, 3}, {1, 0}, -90},
      // The zero guard is on |a||b| < 1e-15, far below the normalising threshold.
      {{1e-16f, 0}, {0, 1}, 0},
      {{1e-9f, 0}, {0, 1}, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b);
    // The tolerance is wider than kEps because floats near 180 are already about 1.5e-5 apart.
    EXPECT_NEAR(c.signedDeg, RopeMath::SignedAngle(c.a, c.b), 1e-3f);
    EXPECT_NEAR(std::fabs(c.signedDeg), RopeMath::Angle(c.a, c.b), 1e-3f);
  }
}

TEST(RopeMathAngles, DegreesToRadiansThroughSinglePrecisionPi) {
  EXPECT_FLOAT_EQ(3.1415927f, RopeMath::Deg2Rad(180));
  EXPECT_FLOAT_EQ(90.0f / 180.0f * 3.1415927f, RopeMath::Deg2Rad(90));
  EXPECT_FLOAT_EQ(-3.1415927f / 6, RopeMath::Deg2Rad(-30));
}

TEST(RopeMathRotate, PositiveAngleTurnsClockwise) {
  struct Case {
    Vec2 v;
    float rad;
    Vec2 expected;
  };
  const float half = 3.1415927f / 2;
  const Case cases[] = {
      {{1, 0}, half, {0, -1}}, {{0, 1}, half, {1, 0}},
      {{1, 0}, -half, {0, 1}}, {{2, 0}, 3.1415927f / 6, {2 * kHalfSqrt3, -1}},
      {{1, 2}, 0, {1, 2}},
  };
  for (const Case& c : cases) {
    ExpectNear(c.expected, RopeMath::rotateVec2(c.v, c.rad));
    ExpectNear(c.expected, RopeMath2::RotateVec2(c.v, c.rad));
  }
}

TEST(RopeMath2Angles, PolarAngleAndTurnAboutCentre) {
  const float pi = 3.1415927f;
  struct Case {
    // Here r is the centre the angle is taken about, not a radius: {3, 2} about {2, 1} is the
    // direction (1, 1), so pi / 4.
    Vec2 p, r;
    float rad;
  };
  const Case polar[] = {
      {{0, 1}, {0, 0}, pi / 2}, {{-1, 0}, {0, 0}, pi}, {{0, -1}, {0, 0}, -pi / 2},
      {{3, 2}, {2, 1}, pi / 4}, {{2, 1}, {2, 1}, 0},   {{5, 0}, {0, 0}, 0},
  };
  for (const Case& c : polar) EXPECT_NEAR(c.rad, RopeMath2::RadOnePointOnCircle(c.p, c.r), kEps);
  // Never -pi on the negative x axis.
  EXPECT_GT(RopeMath2::RadOnePointOnCircle({-1, 0}, {0, 0}), 0);

  // The turn from pB to pA about pR.
  EXPECT_NEAR(pi / 2, RopeMath2::RadTwoPOnR({0, 1}, {1, 0}, {0, 0}), kEps);
  // About (1, 1), pA lies at angle 0 and pB at pi / 2, so the turn is 0 - pi / 2.
  EXPECT_NEAR(-pi / 2, RopeMath2::RadTwoPOnR({2, 1}, {1, 2}, {1, 1}), kEps);
}

TEST(RopeMathCalcTangent, SideFollowsAlignPoint) {
  struct Case {
    Vec2 align;
    Vec2 expected;
  };
  // Outside point (0, 2) around the unit circle: s > 0 picks the clockwise tangent.
  const Case cases[] = {
      {{2, 0}, {kHalfSqrt3, 0.5f}},
      {{-2, 0}, {-kHalfSqrt3, 0.5f}},
      {{0, 5}, {kHalfSqrt3, 0.5f}},  // aligned: s = 0 counts as clockwise
  };
  for (const Case& c : cases) {
    ExpectNear(c.expected, RopeMath::CalcTangent({0, 0}, {0, 2}, 1, c.align));
    ExpectNear(c.expected, RopeMath2::CalcTangent({0, 0}, {0, 2}, 1, c.align));
  }
  // Off-centre circle: centre (1, 1), outside (3, 1), align below: s = +90, clockwise point.
  ExpectNear({1.5f, 1 - kHalfSqrt3}, RopeMath2::CalcTangent({1, 1}, {3, 1}, 1, {1, -3}));
}

TEST(RopeMathCalcTangent, InsidePointOnlyTheSecondFormReportsNaN) {
  // Must exist before the calls below, and the silent first form must run before the logging one,
  // since both write to the same capture.
  testing_support::LogCapture log;
  Vec2 t = RopeMath::CalcTangent({0, 0}, {0.5f, 0}, 1, {0, 1});
  EXPECT_TRUE(std::isnan(t.x) || std::isnan(t.y));
  EXPECT_FALSE(log.Contains("CalcTangent: NaN"));

  t = RopeMath2::CalcTangent({0, 0}, {0.5f, 0}, 1, {0, 1});
  EXPECT_TRUE(std::isnan(t.x) || std::isnan(t.y));
  ASSERT_EQ(1u, log.lines().size());
  EXPECT_EQ("CalcTangent: NaN", log.lines()[0]);

  // Drops the line logged above, so the last check speaks for the valid call alone.
  log.Clear();
  RopeMath2::CalcTangent({0, 0}, {0, 2}, 1, {2, 0});
  EXPECT_TRUE(log.lines().empty());
}

}  // namespace
