#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "tests/engine/physics/physics2d_support.h"

using namespace engine;
using namespace physics_test;

namespace {

class Raycast2DTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(Raycast2DTest, AllHitsComeNearestFirstAndTheBufferLimitsThem) {
  // Created out of order so sorting, not creation order, decides.
  CircleCollider2D* c6 = Circle({6, 0}, 0.5f);
  CircleCollider2D* c2 = Circle({2, 0}, 0.5f);
  CircleCollider2D* c8 = Circle({8, 0}, 0.5f);
  CircleCollider2D* c4 = Circle({4, 0}, 0.5f);
  Circle({4, 3}, 0.5f);  // off the ray

  // An unnormalised direction is normalised; distances stay in world units.
  auto all = Physics2D::RaycastAll({0, 0}, {10, 0}, 20);
  ASSERT_EQ(all.size(), 4u);
  const Collider2D* order[] = {c2, c4, c6, c8};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(all[i].collider, order[i]) << i;
    EXPECT_NEAR(all[i].distance, 1.5f + 2.0f * i, 1e-5f);
    EXPECT_NEAR(all[i].fraction, all[i].distance / 20, 1e-6f);
    EXPECT_NEAR(all[i].point.x, 1.5f + 2.0f * i, 1e-5f);
    EXPECT_NEAR(all[i].normal.x, -1, 1e-5f);
  }

  struct Case {
    size_t buffer;
    float distance;
    int expected;
  };
  for (Case k : {Case{2, 20, 2}, Case{8, 20, 4}, Case{8, 5, 2}, Case{8, 1.4f, 0}, Case{0, 20, 0}}) {
    std::array<RaycastHit2D, 8> buf{};
    int n = Physics2D::RaycastNonAlloc({0, 0}, {1, 0}, k.distance, {buf.data(), k.buffer});
    ASSERT_EQ(n, k.expected) << k.buffer << " " << k.distance;
    for (int i = 0; i < n; ++i) EXPECT_EQ(buf[i].collider, order[i]);
    for (size_t i = n; i < buf.size(); ++i) EXPECT_EQ(buf[i].collider, nullptr);
  }

  RaycastHit2D first = Physics2D::Raycast({0, 0}, {1, 0}, 20);
  EXPECT_EQ(first.collider, c2);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 20));
}

TEST_F(Raycast2DTest, AnEdgeIsHitFromBothSidesOncePerCollider) {
  EdgeCollider2D* e = Edge({{-2, 1}, {0, 1}, {2, 1}});  // two segments, one collider
  for (float dy : {1.0f, -1.0f}) {
    Vec2 origin{0.5f, 1 - 3 * dy};
    auto all = Physics2D::RaycastAll(origin, {0, dy}, 10);
    ASSERT_EQ(all.size(), 1u) << dy;
    EXPECT_EQ(all[0].collider, e);
    EXPECT_NEAR(all[0].distance, 3, 1e-5f);
    EXPECT_NEAR(all[0].normal.y, -dy, 1e-5f);  // faces the caster
  }
  // A ray through the joint between the two segments still reports the collider once.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, 10).size(), 1u);
}

TEST_F(Raycast2DTest, QueriesStartingInsideReportDistanceZero) {
  struct Case {
    const char* name;
    Collider2D* (*make)();
    Vec2 origin;
  };
  const Case cases[] = {
      {"circle",
       []() -> Collider2D* {
         return Circle({0, 0}, 1);
       },
       {0.3f, 0.2f}},
      {"box",
       []() -> Collider2D* {
         return Box({0, 0}, {2, 1});
       },
       {0.9f, -0.4f}},
      {"edge",
       []() -> Collider2D* {
         return Edge({{-1, 0}, {1, 0}});
       },
       {0.25f, 0}},
      {"edge end",
       []() -> Collider2D* {
         return Edge({{-1, 0}, {1, 0}, {1, 2}});
       },
       {-1, 0}},
  };
  for (const Case& k : cases) {
    World local;
    Collider2D* c = k.make();
    Circle({k.origin.x, 5}, 0.5f);  // beyond, along +y
    for (Vec2 dir : {Vec2{0, 1}, Vec2{0, 0}}) {
      SCOPED_TRACE(std::string(k.name) + (dir == Vec2{} ? " zero dir" : " +y"));
      RaycastHit2D ray = Physics2D::Raycast(k.origin, dir, 10);
      ASSERT_EQ(ray.collider, c);
      EXPECT_EQ(ray.distance, 0);
      EXPECT_EQ(ray.fraction, 0);
      EXPECT_EQ(ray.point, k.origin);
      EXPECT_EQ(ray.normal, -dir);
      RaycastHit2D sweep = Physics2D::CircleCast(k.origin, 0.1f, dir, 10);
      EXPECT_EQ(sweep.collider, c);
      EXPECT_EQ(sweep.distance, 0);
    }
    // The collider started in comes first, then the one ahead.
    auto all = Physics2D::RaycastAll(k.origin, {0, 1}, 10);
    ASSERT_EQ(all.size(), 2u) << k.name;
    EXPECT_EQ(all[0].collider, c);
    // A zero direction finds only what contains the start.
    EXPECT_EQ(Physics2D::RaycastAll(k.origin, {0, 0}, 10).size(), 1u) << k.name;
  }
}

TEST_F(Raycast2DTest, LayerMasksSelectLayersAndAllLayersSkipsIgnoreRaycast) {
  CircleCollider2D* plain = Circle({2, 0}, 0.5f, Layers::kDefault);
  CircleCollider2D* ignored = Circle({4, 0}, 0.5f, Layers::kIgnoreRaycast);
  CircleCollider2D* wall = Circle({6, 0}, 0.5f, Layer("Wall"));
  struct Case {
    const char* name;
    int mask;
    std::vector<Collider2D*> expected;
  };
  const Case cases[] = {
      {"all layers", Layers::kAllLayers, {plain, wall}},
      {"ignore raycast only", Layers::GetMask({"Ignore Raycast"}), {ignored}},
      {"wall", Layers::GetMask({"Wall"}), {wall}},
      {"wall and default", Layers::GetMask({"Wall", "Default"}), {plain, wall}},
      {"every bit", -1, {plain, ignored, wall}},
      {"none", 0, {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<Collider2D*> got;
    for (auto& h : Physics2D::RaycastAll({0, 0}, {1, 0}, 10, k.mask)) got.push_back(h.collider);
    EXPECT_EQ(got, k.expected);
    std::vector<Collider2D*> swept;
    for (auto& h : Physics2D::CircleCastAll({0, 0}, 0.2f, {1, 0}, 10, k.mask))
      swept.push_back(h.collider);
    EXPECT_EQ(swept, k.expected);
    Collider2D* at = Physics2D::OverlapPoint({4, 0}, k.mask);
    bool ignoredVisible =
        std::find(k.expected.begin(), k.expected.end(), ignored) != k.expected.end();
    EXPECT_EQ(at, ignoredVisible ? ignored : nullptr);
  }
  // The default argument is "all layers".
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10).size(), 2u);
  // A layer change is seen by the next query.
  ignored->gameObject()->SetLayer(Layer("Wall"));
  EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10, Layers::GetMask({"Wall"})).size(), 2u);
}

// The rope's pin probe ends on the tangent point of a pin's circle while the collider is a
// little larger; the probe must still find that pin.
TEST_F(Raycast2DTest, ARayEndingJustInsideASlightlyLargerCircleHitsIt) {
  const Vec2 pin{1.25f, -0.75f};
  const float r = 0.5f;
  const Vec2 knobs[] = {{-5, 3}, {4, 6}, {7.5f, -2}, {1.25f, -9}};
  for (float margin : {1e-2f, 1e-3f, 1e-4f, 5e-6f}) {
    World local;
    CircleCollider2D* c = Circle(pin, r + margin);
    for (Vec2 knob : knobs) {
      SCOPED_TRACE(testing::Message() << "margin " << margin << " knob " << knob);
      // Tangent point from the knob onto the circle of radius r (counter-clockwise side).
      Vec2 toC = pin - knob;
      float d = toC.Length();
      float a = std::asin(r / d);
      Vec2 u = toC / d;
      Vec2 dir{u.x * std::cos(a) - u.y * std::sin(a), u.x * std::sin(a) + u.y * std::cos(a)};
      float len = std::sqrt(d * d - r * r);
      Vec2 tangent = knob + dir * len;
      ASSERT_NEAR((tangent - pin).Length(), r, 1e-5f);
      RaycastHit2D hit = Physics2D::Raycast(knob, tangent - knob, (tangent - knob).Length());
      ASSERT_EQ(hit.collider, c);
      float chord = std::sqrt((r + margin) * (r + margin) - r * r);
      EXPECT_NEAR(hit.distance, len - chord, 2e-3f);
      EXPECT_LE(hit.fraction, 1.0f);
    }
    // Ending just short of the circle finds nothing.
    EXPECT_FALSE(Physics2D::Raycast({pin.x - 3, pin.y}, {1, 0}, 3 - (r + margin) - 1e-3f));
    // Ending a hair inside it, head on, does.
    EXPECT_TRUE(Physics2D::Raycast({pin.x - 3, pin.y}, {1, 0}, 3 - (r + margin) + 1e-4f));
  }
}

TEST_F(Raycast2DTest, NothingToHitAndOddArgumentsAreHarmless) {
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
  Circle({3, 0}, 0.5f);
  EXPECT_TRUE(Physics2D::Raycast({0, 0}, {1, 0}));  // default distance: unlimited
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}).distance, 2.5f, 1e-5f);
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, -5));
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, std::nanf("")));
  EXPECT_FALSE(Physics2D::CircleCast({0, 0}, -1, {0, 1}, 10));
}

}  // namespace
