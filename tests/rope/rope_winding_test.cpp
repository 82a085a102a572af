#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/gfx/line_renderer.h"
#include "engine/physics/collider2d.h"
#include "render/pipe_mesh_generator.h"
#include "tests/rope/rope_fixture.h"

using engine::Vec2;
using engine::Vec3;
using rope_testing::BoardWorld;

namespace {

// One rope anchored below a single own pin at the origin; the socket is far away.
constexpr const char* kOnePin = R"({ "format": "windlass-board/1", "name": "t",
  "ground": {"min": [-5, -6], "max": [5, 6]},
  "holes": [ { "id": "red", "color": "#E84A5F", "start": [0, -4], "knob": [0, -1.5],
               "socket": [4, 5], "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.35} ] } ] })";

constexpr float kR = 0.35f, kOrbit = 1.5f, kAnchorDist = 4.0f;

float Deg(float rad) {
  return rad * 57.29578f;
}

// Swept angle expected with the knob on the orbit at polar angle `theta` (unwrapped,
// degrees), worked out by hand: the rope first touches the pin at the tangent seen from the
// anchor and leaves it at the tangent seen from the knob, on the side the rope travels.
float ExpectedSwept(float theta, int dir) {
  float fromAnchor = Deg(std::acos(kR / kAnchorDist));  // 84.98
  float fromKnob = Deg(std::acos(kR / kOrbit));         // 76.51
  if (dir > 0) return (theta - fromKnob) - (-90 + fromAnchor);
  return (theta + fromKnob) - (-90 - fromAnchor);
}

TEST(RopeWinding, CircularDragsWindContinueAndUnwindInBothDirections) {
  struct Case {
    int dir;  // +1 counter-clockwise, -1 clockwise
    int turns;
  };
  for (Case c : {Case{+1, 1}, Case{+1, 3}, Case{-1, 1}, Case{-1, 3}}) {
    SCOPED_TRACE(testing::Message() << "dir " << c.dir << " turns " << c.turns);
    BoardWorld b(kOnePin);
    Rope3D* r = b.rope();
    Pin* pin = b.pin("r1");
    r->StartMove();
    EXPECT_TRUE(r->PinRolls.empty());

    // Out around the pin, a quarter turn at a time; the first contact comes after the
    // knob has passed the anchor's line of sight past the pin.
    float theta = -90;
    float end = -90 + c.dir * 360.0f * c.turns;
    for (float next = theta + c.dir * 90; c.dir * (end - next) >= 0; next += c.dir * 90) {
      b.Circle(r, {0, 0}, kOrbit, theta, next);
      theta = next;
      if (std::abs(theta + 90) < 180) continue;  // still before or at first contact
      ASSERT_EQ(r->PinRolls.size(), 1u) << "at " << theta;
      EXPECT_NEAR(r->PinRolls[0].Swept(), ExpectedSwept(theta, c.dir), 1.5f) << "at " << theta;
      EXPECT_EQ(r->PinRolls[0].Pin.get(), pin);
      EXPECT_EQ(pin->look(), Pin::Look::Lit);
    }
    EXPECT_GT(std::abs(r->PinRolls.at(0).Swept()),
              360.0f * c.turns - 180);  // one winding, many turns

    // Back again the whole way and a quarter turn past the start: every turn comes off.
    for (float next = theta - c.dir * 90; c.dir * (next - (-90 - c.dir * 90)) >= 0;
         next -= c.dir * 90) {
      b.Circle(r, {0, 0}, kOrbit, theta, next);
      theta = next;
      if (c.dir * (theta - (-90)) > 180) {
        EXPECT_NEAR(r->PinRolls.at(0).Swept(), ExpectedSwept(theta, c.dir), 1.5f)
            << "back at " << theta;
      }
    }
    EXPECT_TRUE(r->PinRolls.empty());
    EXPECT_EQ(pin->look(), Pin::Look::Normal);
    EXPECT_TRUE(pin->RolledRopes.empty());
    EXPECT_EQ(r->RopeColor(), r->NormalRopeColor());
  }
}

// Frame by frame through a long circular drag, one drag step per frame: one winding starts
// once, follows the knob smoothly (no frame adds, drops or jumps it) through several turns
// in either direction, and comes off once on the way back.
TEST(RopeWinding, EveryFrameOfALongCircularDragKeepsOneSteadyWinding) {
  for (int dir : {+1, -1}) {
    SCOPED_TRACE(dir > 0 ? "counter-clockwise" : "clockwise");
    BoardWorld b(kOnePin);
    Rope3D* r = b.rope();
    r->StartMove();
    int starts = 0, ends = 0, frames = 0;
    size_t before = 0;
    float lastSwept = 0;
    // Polar angle of the knob about the pin, unwrapped; 2 degrees of arc per frame.
    auto walk = [&](float from, float to) {
      const int n = static_cast<int>(std::abs(to - from) / 2);
      for (int i = 1; i <= n; ++i) {
        float a =
            (from + (to - from) * static_cast<float>(i) / static_cast<float>(n)) * engine::kDeg2Rad;
        Vec2 target = Vec2{std::cos(a), std::sin(a)} * kOrbit;
        r->Move(target - r->MovePoint->position().xy());
        b.world.Step(rope_testing::kDt);
        ++frames;
        ASSERT_LE(r->PinRolls.size(), 1u) << "frame " << frames;
        if (r->PinRolls.size() > before) ++starts;
        if (r->PinRolls.size() < before) ++ends;
        if (!r->PinRolls.empty() && before == 1) {
          EXPECT_LT(std::abs(r->PinRolls[0].Swept() - lastSwept), 6.0f) << "frame " << frames;
        }
        before = r->PinRolls.size();
        lastSwept = before ? r->PinRolls[0].Swept() : 0;
      }
    };
    const float turns = 3.5f;
    walk(-90, -90 + dir * 360 * turns);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_NEAR(lastSwept, ExpectedSwept(-90 + dir * 360 * turns, dir), 2.0f);
    walk(-90 + dir * 360 * turns, -90 - dir * 60);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(r->PinRolls.empty());
    EXPECT_EQ(b.pin("r1")->look(), Pin::Look::Normal);
    EXPECT_GT(frames, 1000);
  }
}

TEST(RopeWinding, ApproachingAPinWithoutCuttingItWindsNothing) {
  BoardWorld b(kOnePin);
  Rope3D* r = b.rope();
  r->StartMove();
  // Round the right of the pin, then in until the run from the anchor passes 0.37 from the
  // centre: inside the physical circle, outside the circle ropes wind around.
  b.DragTo(r, {1.5f, -1.0f});
  b.DragTo(r, {1.5f, 2.4f});
  b.DragTo(r, {0.5945f, 2.4f});
  EXPECT_TRUE(r->PinRolls.empty());
  b.DragTo(r, {1.5f, 1.0f});
  EXPECT_TRUE(r->PinRolls.empty());
}

// Arc points around a pin every 30 degrees from the start, one on the end when the sweep is
// a whole multiple of 30, none for a sweep of 30 or less.
TEST(RopePath, ArcPointsEveryThirtyDegrees) {
  struct Case {
    float start, end;
    std::vector<float> arc;  // angles from (0, 1), degrees
  };
  const Case cases[] = {
      {0, 61, {30, 60}},
      {0, 30, {}},
      {0, 29, {}},
      {0, -90, {-30, -60, -90}},
      {10, 100, {40, 70, 100}},
      {-170, -100, {-140, -110}},
      {0, 400, {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360, 390}},
  };
  BoardWorld b(kOnePin);
  Rope3D* r = b.rope();
  Pin* pin = b.pin("r1");
  auto onCircle = [](float fromUp) {
    float a = (90 + fromUp) * engine::kDeg2Rad;
    return Vec2{std::cos(a), std::sin(a)} * kR;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " -> " << c.end);
    PinRoll w(pin);
    w.StartAngle = c.start;
    w.EndAngle = c.end;
    w.StartTangent = onCircle(c.start);
    w.EndTangent = onCircle(c.end);
    r->PinRolls = {w};
    RopeTestAccess::BuildPath(*r);
    const auto& tmp = RopeTestAccess::Tmp(*r);
    ASSERT_EQ(tmp.size(), c.arc.size() + 4);
    EXPECT_EQ(tmp.front(), (Vec3{0, -4, 0}));
    EXPECT_EQ(tmp[1], Vec3(w.StartTangent, 0));
    for (size_t i = 0; i < c.arc.size(); ++i) {
      Vec2 want = onCircle(c.arc[i]);
      EXPECT_NEAR(tmp[2 + i].x, want.x, 1e-4f) << "arc point " << i;
      EXPECT_NEAR(tmp[2 + i].y, want.y, 1e-4f) << "arc point " << i;
    }
    EXPECT_EQ(tmp[tmp.size() - 2], Vec3(w.EndTangent, 0));
    EXPECT_EQ(tmp.back(), r->transform()->position());
  }
}

TEST(RopePath, TubeAndColliderGetTheHandOver) {
  struct Case {
    bool complete;
    size_t tubePoints;
  };
  for (Case c : {Case{false, 3}, Case{true, 4}}) {
    BoardWorld b(kOnePin);
    Rope3D* r = b.rope();
    RopeTestAccess::Rebuild(*r, c.complete);
    ASSERT_EQ(r->Path().size(), 2u);
    ASSERT_EQ(r->Pipe->points.size(), c.tubePoints);
    EXPECT_EQ(r->Pipe->points[0], (Vec3{0, -4, -1}));  // lifted out of the hole
    EXPECT_EQ(r->Pipe->points[1], (Vec3{0, -4, 0}));
    EXPECT_EQ(r->Pipe->points[2], (Vec3{0, -1.5f, 0}));
    if (c.complete) {
      EXPECT_EQ(r->Pipe->points[3], (Vec3{0, -1.5f, -1}));
    }
    ASSERT_EQ(r->RopeCollider2D->points().size(), 2u);
    EXPECT_EQ(r->RopeCollider2D->points()[1], (Vec2{0, -1.5f}));
    EXPECT_FALSE(r->Line->gameObject()->activeSelf());
    EXPECT_EQ(r->Line->positionCount(), 2);
  }
}

TEST(RopeDrag, MovesEaseRefuseWallsAndKeepTheKnobDepth) {
  constexpr const char* kWalled = R"({ "format": "windlass-board/1", "name": "t",
    "ground": {"min": [-5, -6], "max": [5, 6]},
    "walls": [ {"box": {"center": [0, 0], "size": [4, 0.2]}} ],
    "holes": [ { "id": "red", "color": "#E84A5F", "start": [0, -4], "knob": [0, -1],
                 "socket": [4, 5], "moveSpeed": 1 } ] })";
  BoardWorld b(kWalled);
  Rope3D* r = b.rope();
  r->transform()->SetPosition({0, -1, 0.5f});
  r->StartMove();
  r->Move({0.05f, 0});  // a short gap: the knob keeps to MoveSpeed
  EXPECT_EQ(r->MovePoint->position(), (Vec3{0.05f, -1, 0.5f}));
  b.world.Step(0.02f);
  EXPECT_NEAR(r->transform()->position().x, 0.02f, 1e-5f);  // MoveSpeed 1 x 0.02 s

  r->Move({0, 1.2f});  // straight into the wall: as far as its underside, less the probe
  const Vec3 atWall = r->MovePoint->position();
  EXPECT_NEAR(atWall.y, -0.15f, 3e-3f);
  EXPECT_NEAR(atWall.x, 0.05f, 1e-5f);
  EXPECT_EQ(atWall.z, 0.5f);
  r->Move({0, 0.5f});  // and no further
  EXPECT_EQ(r->MovePoint->position(), atWall);
}

}  // namespace
