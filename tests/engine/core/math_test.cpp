/*
 * Checks the vector, quaternion and colour arithmetic against values worked out by hand. The tests
 * are mostly tables of input and expected output, run in a loop with a trace message that names
 * the failing row. Results are compared within a tolerance, except where an exact value is part of
 * the contract, such as the identity quaternion or the text of a colour.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/math/color.h"
#include "engine/math/quat.h"
#include "engine/math/vec.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps) << a << " vs " << b;
  EXPECT_NEAR(a.y, b.y, eps) << a << " vs " << b;
  EXPECT_NEAR(a.z, b.z, eps) << a << " vs " << b;
}

TEST(NormaliseTest, DividesAboveTheThresholdAndGivesZeroBelow) {
  struct Case {
    Vec3 in, out;
  };
  // The rows pin the threshold near a length of 1e-5: 2e-5 is still scaled to 1, while 9e-6 gives
  // zero. The row with three components of 5e-6 has length 8.7e-6, so it must give zero although
  // its components add up to 1.5e-5; the length decides, not the sum.
  for (const Case& c : {Case{{3, 4, 0}, {0.6f, 0.8f, 0}}, Case{{0, 0, -7}, {0, 0, -1}},
                        Case{{2e-5f, 0, 0}, {1, 0, 0}}, Case{{9e-6f, 0, 0}, {0, 0, 0}},
                        Case{{5e-6f, 5e-6f, 5e-6f}, {0, 0, 0}}, Case{{0, 0, 0}, {0, 0, 0}}}) {
    SCOPED_TRACE(::testing::Message() << "in " << c.in);
    ExpectNear(c.in.Normalized(), c.out);
  }
  struct Case2 {
    Vec2 in, out;
  };
  for (const Case2& c : {Case2{{3, 4}, {0.6f, 0.8f}}, Case2{{0, 2e-5f}, {0, 1}},
                         Case2{{9e-6f, 0}, {0, 0}}, Case2{{0, 0}, {0, 0}}}) {
    SCOPED_TRACE(::testing::Message() << "in " << c.in);
    Vec2 got = c.in.Normalized();
    EXPECT_NEAR(got.x, c.out.x, 1e-6f);
    EXPECT_NEAR(got.y, c.out.y, 1e-6f);
  }
}

TEST(QuatTest, EulerAppliesZThenXThenY) {
  struct Case {
    Vec3 euler, in, out;
  };
  // The rows with two angles fix the order. For (90, 0, 90), z takes (1, 0, 0) to (0, 1, 0) and x
  // takes that to (0, 0, 1); x first would leave the vector alone and end at (0, 1, 0).
  for (const Case& c : {
           Case{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // z turns x onto y
           Case{{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},   // x turns y onto z
           Case{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // y turns z onto x
           Case{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},  // z first, then x
           Case{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},  // z first, then y
           Case{{90, 90, 0}, {0, 1, 0}, {1, 0, 0}},  // x first, then y
       }) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.euler);
    ExpectNear(Quat::Euler(c.euler) * c.in, c.out);
  }
}

TEST(QuatTest, EulerAnglesReadBackInZeroTo360) {
  struct Case {
    Vec3 in, out;
  };
  for (const Case& c : {Case{{10, 20, 30}, {10, 20, 30}}, Case{{-30, 0, 0}, {330, 0, 0}},
                        Case{{0, 0, -90}, {0, 0, 270}}, Case{{0, 370, 0}, {0, 10, 0}},
                        Case{{45, 200, 10}, {45, 200, 10}}}) {
    SCOPED_TRACE(::testing::Message() << "euler " << c.in);
    // The tolerance is in degrees here, hence wider than the default meant for unit vectors.
    ExpectNear(Quat::Euler(c.in).EulerAngles(), c.out, 1e-3f);
  }
  // Past a quarter turn about x the angles change but the rotation does not.
  Quat q = Quat::Euler(120, 30, 60);
  Quat back = Quat::Euler(q.EulerAngles());
  // Comparing the images of the three axes is enough, since they determine a rotation completely.
  // Comparing angles would fail, as different angles can describe the same rotation.
  for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}}) ExpectNear(back * v, q * v, 1e-4f);
}

TEST(QuatTest, InverseUndoesAndNormalisingZeroGivesIdentity) {
  Quat q = Quat::Euler(15, -40, 75);
  ExpectNear(q.Inverse() * (q * Vec3{1, 2, 3}), {1, 2, 3});
  EXPECT_EQ(Quat(0, 0, 0, 0).Normalized(), Quat::Identity());
  // The target has length 5 but the result has length 1: only directions count.
  ExpectNear(Quat::FromTo({1, 0, 0}, {0, 0, 5}) * Vec3{1, 0, 0}, {0, 0, 1});
  // Opposite vectors have a zero cross product, which gives no turning axis, so this case needs an
  // axis chosen some other way.
  ExpectNear(Quat::FromTo({1, 0, 0}, {-1, 0, 0}) * Vec3{1, 0, 0}, {-1, 0, 0});
}

TEST(ColorTest, FromHtml) {
  struct Case {
    const char* text;
    std::optional<Color> out;
  };
  for (const Case& c : {
           // The hash is optional, and there must be exactly six or eight hex digits. 80 is 128,
           // giving alpha 128/255; 33 is 51, giving 51/255 = 0.2. Short forms, seven digits, a
           // second hash and leading space are refused.
           Case{"#FF0000", Color{1, 0, 0, 1}},
           Case{"00ff00", Color{0, 1, 0, 1}},
           Case{"#0000FF80", Color{0, 0, 1, 128 / 255.0f}},
           Case{"#336699", Color{0.2f, 0.4f, 0.6f, 1}},
           Case{"#FFF", std::nullopt},
           Case{"#GG0000", std::nullopt},
           Case{"#FF00001", std::nullopt},
           Case{"#", std::nullopt},
           Case{"", std::nullopt},
           Case{"##FF0000", std::nullopt},
           Case{" #FF0000", std::nullopt},
       }) {
    SCOPED_TRACE(c.text);
    std::optional<Color> got = Color::FromHtml(c.text);
    // Must stop the test on a mismatch, because the lines below dereference both optionals.
    ASSERT_EQ(got.has_value(), c.out.has_value());
    if (!got) continue;
    EXPECT_NEAR(got->r, c.out->r, 1e-6f);
    EXPECT_NEAR(got->g, c.out->g, 1e-6f);
    EXPECT_NEAR(got->b, c.out->b, 1e-6f);
    EXPECT_NEAR(got->a, c.out->a, 1e-6f);
  }
  // Opaque colours are written without alpha, others with it.
  EXPECT_EQ(Color::FromHtml("#1A2B3C")->ToHtml(), "#1A2B3C");
  EXPECT_EQ(Color::FromHtml("#1A2B3C7F")->ToHtml(), "#1A2B3C7F");
}

}  // namespace
