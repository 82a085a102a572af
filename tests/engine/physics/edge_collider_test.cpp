// This file replaces the global operator new to count allocations; GCC mistakes the
// malloc/free pairing in the replacement for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>

#include "tests/engine/physics/physics2d_support.h"

// Counts heap allocations made through operator new while `g_counting` is set.
namespace {
std::atomic<bool> g_counting{false};
std::atomic<int> g_allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  if (g_counting) ++g_allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

using namespace engine;
using namespace physics_test;

namespace {

class EdgeColliderTest : public ::testing::Test {
 protected:
  World world;
};

// Moves its edge collider's points every frame, like a rope handing over its path.
class PathFeeder : public Component {
 public:
  EdgeCollider2D* edge = nullptr;
  float x = 0;
  std::vector<Vec2> path;

 protected:
  void Update() override {
    x += 1;
    path.assign({{x, -1}, {x, 0}, {x, 0}, {x, 1}});  // a repeated point on purpose
    edge->SetPoints(path);
  }
};

TEST_F(EdgeColliderTest, PointsReplacedEveryFrameAreWhatQueriesSee) {
  EdgeCollider2D* e = Edge({});
  auto* feeder = e->gameObject()->AddComponent<PathFeeder>();
  feeder->edge = e;
  for (int frame = 1; frame <= 5; ++frame) {
    world.Step(1.0f / 60);
    RaycastHit2D h = Physics2D::Raycast({0, 0.5f}, {1, 0}, 100);
    ASSERT_EQ(h.collider, e) << frame;
    EXPECT_NEAR(h.distance, static_cast<float>(frame), 1e-5f);
    EXPECT_EQ(Physics2D::OverlapPoint({static_cast<float>(frame), 0.5f}), e);
    EXPECT_EQ(Physics2D::OverlapPoint({static_cast<float>(frame - 1), 0.5f}), nullptr);
  }
}

TEST_F(EdgeColliderTest, DegenerateAndShortPointListsNeverFail) {
  const float nan = std::nanf("");
  const float inf = INFINITY;
  struct Case {
    const char* name;
    std::vector<Vec2> points;
    bool hitAtX1;  // a vertical ray at x = 1 from below crosses the polyline
    bool hitAtX3;
  };
  const Case cases[] = {
      {"empty", {}, false, false},
      {"one point", {{1, 0}}, false, false},
      {"all the same", {{1, 0}, {1, 0}, {1, 0}}, false, false},
      {"nearly the same", {{1, 0}, {1 + 1e-6f, 0}, {1, 1e-6f}}, false, false},
      {"duplicates inside", {{0, 0}, {0, 0}, {2, 0}, {2, 0}, {4, 0}}, true, true},
      {"tiny step inside", {{0, 0}, {2, 0}, {2 + 1e-7f, 0}, {4, 0}}, true, true},
      {"non-finite point", {{0, 0}, {2, 0}, {nan, 0}, {inf, 5}, {2.5f, 0}, {4, 0}}, true, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EdgeCollider2D* e = Edge(k.points);
    EXPECT_EQ(Physics2D::Raycast({1, -1}, {0, 1}, 2).collider, k.hitAtX1 ? e : nullptr);
    EXPECT_EQ(Physics2D::Raycast({3, -1}, {0, 1}, 2).collider, k.hitAtX3 ? e : nullptr);
    EXPECT_EQ(Physics2D::CircleCast({3, -1}, 0.2f, {0, 1}, 2).collider, k.hitAtX3 ? e : nullptr);
    world.DestroyImmediate(e->gameObject());
  }
}

TEST_F(EdgeColliderTest, PointsAreInTheObjectsLocalSpaceAndCountsMayChange) {
  EdgeCollider2D* e = Edge({{0, -1}, {0, 1}});
  e->transform()->SetPosition({10, 0, 0});
  e->transform()->SetLocalScale({2, 2, 1});
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 100).distance, 10, 1e-5f);
  e->SetPoints({{1, -1}, {1, 1}, {1, 3}, {3, 3}});  // x = 12, and a cap at y = 16
  EXPECT_NEAR(Physics2D::Raycast({0, 0}, {1, 0}, 100).distance, 12, 1e-5f);
  EXPECT_NEAR(Physics2D::Raycast({14, 0}, {0, 1}, 100).distance, 6, 1e-5f);
  e->SetPoints({{1, -1}});
  EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 100));
}

// A long polyline (a zigzag of unit steps along x) is found on every one of its segments,
// including those on either side of the boxes queries use to skip parts of it.
TEST_F(EdgeColliderTest, EverySegmentOfALongPolylineIsFound) {
  std::vector<Vec2> zigzag;
  for (int i = 0; i <= 19; ++i) zigzag.push_back({static_cast<float>(i), i % 2 ? 1.0f : -1.0f});
  EdgeCollider2D* e = Edge(zigzag);
  for (int seg = 1; seg <= 19; ++seg) {
    SCOPED_TRACE(seg);
    const float x = static_cast<float>(seg) - 0.5f;  // the middle of segment seg, at y = 0
    RaycastHit2D down = Physics2D::Raycast({x, 5}, {0, -1}, 10);
    ASSERT_EQ(down.collider, e);
    EXPECT_NEAR(down.distance, 5, 1e-4f);
    EXPECT_EQ(Physics2D::CircleCast({x, 5}, 0.1f, {0, -1}, 10).collider, e);
    EXPECT_EQ(Physics2D::OverlapPoint({x, 0}), e);
    EXPECT_EQ(Physics2D::OverlapCircle({x, 0.3f}, 0.1f), nullptr);
  }
}

TEST_F(EdgeColliderTest, SteadyReplacementWithTheSameCountDoesNotAllocate) {
  EdgeCollider2D* e = Edge({});
  std::vector<Vec2> path(24);
  std::array<RaycastHit2D, 32> hits{};
  auto frame = [&](int i) {
    for (size_t k = 0; k < path.size(); ++k)
      path[k] = {static_cast<float>(k) * 0.5f, std::sin(static_cast<float>(i + k)) * 0.1f};
    e->SetPoints(path);
    return Physics2D::RaycastNonAlloc({3.25f, -5}, {0, 1}, 10, hits) +
           Physics2D::CircleCastNonAlloc({3.25f, -5}, 0.1f, {0, 1}, 10, hits);
  };
  for (int i = 0; i < 10; ++i) frame(i);  // warm up
  g_allocations = 0;
  g_counting = true;
  int found = 0;
  for (int i = 10; i < 100; ++i) found += frame(i);
  g_counting = false;
  EXPECT_EQ(found, 180);
  EXPECT_EQ(g_allocations.load(), 0);
}

}  // namespace
