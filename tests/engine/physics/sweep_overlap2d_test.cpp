#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/physics/physics2d_world.h"
#include "tests/engine/physics/physics2d_support.h"

using namespace engine;
using namespace physics_test;

namespace {

class Sweep2DTest : public ::testing::Test {
 protected:
  World world;
};

TEST_F(Sweep2DTest, CircleSweepReportsFirstContactsNearestFirstIntoTheBuffer) {
  BoxCollider2D* box = Box({3, 0}, {1, 1});
  CircleCollider2D* circle = Circle({3.5f, 0.8f}, 0.5f);  // contact when centres are 1 apart
  EdgeCollider2D* edge = Edge({{5, -1}, {5, 1}});
  Circle({3, 1.05f + 0.5f}, 0.5f);  // passes 0.05 clear of the swept circle
  struct Expect {
    Collider2D* collider;
    float distance;
    Vec2 point, normal;
  };
  const Expect expected[] = {
      {box, 2.0f, {2.5f, 0}, {-1, 0}},
      {circle, 3.5f - 0.6f, Vec2{3.5f, 0.8f} + Vec2{-0.6f, -0.8f} * 0.5f, {-0.6f, -0.8f}},
      {edge, 4.5f, {5, 0}, {-1, 0}},
  };
  auto all = Physics2D::CircleCastAll({0, 0}, 0.5f, {1, 0}, 10);
  ASSERT_EQ(all.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(all[i].collider, expected[i].collider);
    EXPECT_NEAR(all[i].distance, expected[i].distance, 1e-4f);
    EXPECT_NEAR(all[i].fraction, expected[i].distance / 10, 1e-5f);
    EXPECT_NEAR(all[i].point.x, expected[i].point.x, 1e-4f);
    EXPECT_NEAR(all[i].point.y, expected[i].point.y, 1e-4f);
    EXPECT_NEAR(all[i].normal.x, expected[i].normal.x, 1e-4f);
    EXPECT_NEAR(all[i].normal.y, expected[i].normal.y, 1e-4f);
  }
  EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.5f, {1, 0}, 10).collider, box);

  std::array<RaycastHit2D, 32> buf{};
  EXPECT_EQ(Physics2D::CircleCastNonAlloc({0, 0}, 0.5f, {1, 0}, 10, {buf.data(), 2}), 2);
  EXPECT_EQ(buf[0].collider, box);
  EXPECT_EQ(buf[1].collider, circle);
  EXPECT_EQ(buf[2].collider, nullptr);
  // Distance cuts the sweep: the edge's contact at 4.5 is out of reach.
  EXPECT_EQ(Physics2D::CircleCastNonAlloc({0, 0}, 0.5f, {1, 0}, 4.4f, buf), 2);
  // A thin ray slips past what the fat sweep touches.
  EXPECT_EQ(Physics2D::RaycastAll({0, 0.6f}, {1, 0}, 10).size(), 2u);
}

TEST_F(Sweep2DTest, SweepAlongARopeStartingOnItsOwnEdgeReportsItAtZero) {
  // The crossing test sweeps from a rope's start point, which lies on that rope's collider.
  EdgeCollider2D* own = Edge({{0, 0}, {2, 0}, {2, 2}}, Layer("Rope"));
  EdgeCollider2D* other = Edge({{4, -1}, {4, 1}}, Layer("Rope"));
  std::array<RaycastHit2D, 32> buf{};
  int n = Physics2D::CircleCastNonAlloc({0, 0}, 0.1f, {1, 0}, 6, buf, Layers::GetMask({"Rope"}));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(buf[0].collider, own);
  EXPECT_EQ(buf[0].distance, 0);
  EXPECT_EQ(buf[1].collider, other);
  EXPECT_NEAR(buf[1].distance, 3.9f, 1e-4f);
}

TEST_F(Sweep2DTest, OverlapPointAndCircleFindContainingColliders) {
  CircleCollider2D* circle = Circle({0, 0}, 1);
  BoxCollider2D* diamond = Box({5, 0}, {1, 1});
  diamond->transform()->SetLocalEulerAngles({0, 0, 45});  // corners 0.707 from the centre
  EdgeCollider2D* edge = Edge({{10, 0}, {12, 0}});
  CircleCollider2D* later = Circle({0.5f, 0}, 1);  // overlaps the first circle
  struct Case {
    Vec2 p;
    float radius;
    Collider2D* expected;
  };
  const Case cases[] = {
      {{0.2f, 0.2f}, 0, circle},     // both circles: the one enabled first
      {{1.4f, 0}, 0, later},         // only the second
      {{5.6f, 0}, 0, diamond},       // inside only because the box is turned
      {{5.45f, 0.45f}, 0, nullptr},  // inside the unturned box, outside the diamond
      {{11, 0}, 0, edge},            // on the edge
      {{11, 0.01f}, 0, nullptr},     // beside it
      {{11, 0.3f}, 0.35f, edge},     // a circle reaches it
      {{3, 0}, 0.5f, nullptr},
      {{3, 0}, 1.3f, diamond},  // the circle reaches the diamond's corner at 4.29
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(testing::Message() << k.p << " r " << k.radius);
    if (k.radius == 0) {
      EXPECT_EQ(Physics2D::OverlapPoint(k.p), k.expected);
    }
    EXPECT_EQ(Physics2D::OverlapCircle(k.p, k.radius), k.expected);
  }
}

TEST_F(Sweep2DTest, CollidersFollowTheirTransformsFieldsAndActivation) {
  GameObject* parent = At({0, 0}, 0, "Parent");
  CircleCollider2D* c = Circle({0, 0}, 0.5f);
  c->transform()->SetParent(parent->transform(), false);
  auto distance = [] {
    RaycastHit2D h = Physics2D::Raycast({-2, 0}, {1, 0}, 100);
    return h ? h.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 1.5f, 1e-5f);
  c->transform()->SetLocalPosition({5, 0, 0});
  EXPECT_NEAR(distance(), 6.5f, 1e-5f);
  EXPECT_FALSE(Physics2D::OverlapPoint({0, 0}));
  parent->transform()->SetLocalScale({2, 2, 1});  // centre at 10, radius 1
  EXPECT_NEAR(distance(), 11.0f, 1e-5f);
  c->SetOffset({1, 0});  // local offset, scaled too
  EXPECT_NEAR(distance(), 13.0f, 1e-5f);
  c->SetRadius(1);
  EXPECT_NEAR(distance(), 12.0f, 1e-5f);
  parent->transform()->SetLocalEulerAngles({0, 0, 90});  // now above the ray
  EXPECT_EQ(distance(), -1);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 12}), c);
  parent->transform()->SetLocalEulerAngles({0, 0, 0});

  c->gameObject()->SetActive(false);
  EXPECT_EQ(distance(), -1);
  c->gameObject()->SetActive(true);
  EXPECT_NEAR(distance(), 12.0f, 1e-5f);
  c->SetEnabled(false);
  EXPECT_EQ(distance(), -1);
  c->SetEnabled(true);
  parent->SetActive(false);
  EXPECT_EQ(distance(), -1);
  parent->SetActive(true);
  world.Destroy(parent);
  EXPECT_NEAR(distance(), 12.0f, 1e-5f);  // destruction waits for the frame's end
  world.Step(1.0f / 60);
  EXPECT_EQ(distance(), -1);
  EXPECT_EQ(world.Get<Physics2DWorld>().colliderCount(), 0);
}

// A collider moved under another parent follows that parent from then on, and one on a
// layer nobody queried meanwhile is seen as it is now.
TEST_F(Sweep2DTest, ACollidersNewParentMovesItToo) {
  GameObject* first = At({0, 0}, 0, "First");
  GameObject* second = At({0, 0}, 0, "Second");
  CircleCollider2D* c = Circle({3, 0}, 0.5f);
  c->transform()->SetParent(first->transform(), true);
  auto distance = [] {
    RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0}, 100);
    return h ? h.distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 2.5f, 1e-5f);
  c->transform()->SetParent(second->transform(), true);
  EXPECT_NEAR(distance(), 2.5f, 1e-5f);
  second->transform()->SetPosition({2, 0, 0});
  EXPECT_NEAR(distance(), 4.5f, 1e-5f);
  first->transform()->SetPosition({10, 0, 0});  // the old parent no longer matters
  EXPECT_NEAR(distance(), 4.5f, 1e-5f);
  c->SetRadius(1);
  EXPECT_NEAR(distance(), 4.0f, 1e-5f);
}

// Queries bring only the colliders their mask takes in up to date; one that changed while
// other layers were asked about is seen as it is now once its own layer is asked for.
TEST_F(Sweep2DTest, CollidersChangedWhileOtherLayersWereQueriedAreSeenAsTheyAreNow) {
  const int wall = Layer("Wall"), rope = Layer("Rope");
  GameObject* parent = At({0, 0}, 0, "Parent");
  CircleCollider2D* c = Circle({3, 0}, 0.5f, wall);
  c->transform()->SetParent(parent->transform(), true);
  EdgeCollider2D* e = Edge({{6, -1}, {6, 1}}, rope);
  auto distance = [](int layer) {
    RaycastHit2D h = Physics2D::Raycast({0, 0}, {1, 0}, 100, 1 << layer);
    return h ? h.distance : -1.0f;
  };
  EXPECT_NEAR(distance(wall), 2.5f, 1e-5f);
  EXPECT_NEAR(distance(rope), 6.0f, 1e-5f);
  parent->transform()->SetPosition({1, 0, 0});  // the circle moves with its parent
  e->SetPoints({{8, -1}, {8, 1}});
  EXPECT_EQ(Physics2D::OverlapPoint({4, 0}, 1 << rope), nullptr);  // asks for ropes only
  EXPECT_NEAR(distance(wall), 3.5f, 1e-5f);
  e->SetPoints({{9, -1}, {9, 1}});
  c->SetRadius(1);
  EXPECT_NEAR(distance(wall), 3.0f, 1e-5f);
  EXPECT_NEAR(distance(rope), 9.0f, 1e-5f);
  EXPECT_EQ(Physics2D::OverlapPoint({9, 0.5f}, 1 << rope), e);
  EXPECT_EQ(Physics2D::OverlapCircle({4.5f, 0}, 0.1f, 1 << wall), c);
}

TEST_F(Sweep2DTest, CircleRadiusTakesTheLargerAbsoluteScale) {
  struct Case {
    Vec3 scale;
    float worldRadius;
  };
  const Case cases[] = {
      {{1, 1, 1}, 0.5f},     {{2, 1, 1}, 1.0f},     {{1, 3, 1}, 1.5f},
      {{-2, 0.5f, 1}, 1.0f}, {{0.5f, -4, 9}, 2.0f},  // z is not part of the board plane
  };
  for (const Case& k : cases) {
    World local;
    SCOPED_TRACE(testing::Message() << k.scale);
    CircleCollider2D* c = Circle({0, 0}, 0.5f);
    c->transform()->SetLocalScale(k.scale);
    EXPECT_NEAR(Physics2D::Raycast({-10, 0}, {1, 0}, 20).distance, 10 - k.worldRadius, 1e-5f);
    EXPECT_NEAR(Physics2D::Raycast({0, 10}, {0, -1}, 20).distance, 10 - k.worldRadius, 1e-5f);
    EXPECT_EQ(Physics2D::OverlapPoint({0, k.worldRadius * 0.99f}), c);
    EXPECT_EQ(Physics2D::OverlapPoint({k.worldRadius * 1.01f, 0}), nullptr);
  }
}

}  // namespace
