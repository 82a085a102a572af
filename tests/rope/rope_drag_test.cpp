// The drag: the knob goes where the finger is, as far as walls and pins let it, stays on the
// board's ground, keeps up with a quick finger and winds every pin its last run sweeps over.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/physics2d.h"
#include "tests/rope/rope_fixture.h"

using engine::Vec2;
using engine::Vec3;
using rope_testing::BoardWorld;

namespace {

Vec2 Knob(const Rope3D* r) {
  return r->transform()->position().xy();
}

// The knob's centre never comes within its probe radius of a wall or a pin's body (a little
// less, for rounding).
bool KnobClear(const Rope3D* r) {
  return !engine::Physics2D::OverlapCircle(Knob(r), 0.045f, engine::Layers::GetMask({"Wall"}));
}

// A finger that moves by `step` per frame along straight lines through `points`, handing the
// controller's deltas to the rope, then rests until the knob has stopped.
void FingerPath(BoardWorld& b, Rope3D* r, Vec2 from, const std::vector<Vec2>& points,
                float step = 0.08f) {
  Vec2 finger = from;
  for (Vec2 to : points) {
    while ((to - finger).Length() > 1e-5f) {
      Vec2 d = to - finger;
      if (d.Length() > step) d = d.Normalized() * step;
      r->Move(d);
      finger += d;
      b.world.Step(rope_testing::kDt);
      ASSERT_TRUE(KnobClear(r)) << "knob at " << Knob(r).x << ", " << Knob(r).y;
    }
  }
  b.Settle(r);
}

// Ground (-3, -5)..(3, 5); the rope leaves (0, -4) and its knob rests at (0, -2). A pin
// stands at the origin and a wall across x 1.5..3.5 at y 2.
constexpr const char* kField = R"({ "format": "windlass-board/1", "name": "t",
  "ground": {"min": [-3, -5], "max": [3, 5]},
  "walls": [ {"box": {"center": [2.5, 2], "size": [2, 0.2]}} ],
  "holes": [ { "id": "red", "color": "#E84A5F", "start": [0, -4], "knob": [0, -2],
               "socket": [-2, 4], "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.35} ] } ] })";

TEST(RopeDrag, TheKnobEndsUnderTheFingerOrAsNearAsTheBoardAllows) {
  struct Case {
    const char* name;
    std::vector<Vec2> finger;  // from the knob's resting place (0, -2)
    Vec2 knob;                 // where it rests at the end
  };
  const Case cases[] = {
      {"clear way", {{-1, -1}, {-2, 1}}, {-2, 1}},
      // Pressed against the pin just left of its centre: the knob slides round its left side
      // while the finger goes through, and is back under it past the pin.
      {"snag on a pin, the finger goes on", {{-0.1f, -2}, {-0.1f, 3}}, {-0.1f, 3}},
      // Straight up into the wall's underside: it waits there, then slides along it and
      // round its end as the finger goes right and up.
      {"wall in the way, then round its end", {{2.5f, -1}, {2.5f, 3}, {1, 3}}, {1, 3}},
      // Far past the left and top edges: the whole knob (radius 0.3) stays on the ground,
      // clear of the rim (0.1); when the finger comes back it is under it again.
      {"far past the edge", {{-12, -2}, {-12, 30}}, {-2.6f, 4.6f}},
      {"past the edge and back", {{12, -2}, {12, -30}, {1, -3}}, {1, -3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoardWorld b(kField);
    Rope3D* r = b.rope();
    r->StartMove();
    FingerPath(b, r, {0, -2}, c.finger);
    EXPECT_NEAR(Knob(r).x, c.knob.x, 1e-3f);
    EXPECT_NEAR(Knob(r).y, c.knob.y, 1e-3f);
  }
}

// A target that slid round a pin while the knob lagged behind it: the knob takes the route
// the target took, not the straight line through the pin.
TEST(RopeDrag, ALaggingKnobGoesRoundThePinNotThroughIt) {
  BoardWorld b(kField);
  Rope3D* r = b.rope();
  r->StartMove();
  // Many finger moves inside one frame: up the pin's left side and over to its far side.
  Vec2 finger{0, -2};
  for (Vec2 to : {Vec2{-0.1f, -2}, Vec2{-0.1f, 1.5f}, Vec2{0.1f, 1.5f}}) {
    while ((to - finger).Length() > 1e-5f) {
      Vec2 d = to - finger;
      if (d.Length() > 0.05f) d = d.Normalized() * 0.05f;
      r->Move(d);
      finger += d;
    }
  }
  EXPECT_NEAR(r->MovePoint->position().y, 1.5f, 1e-4f);
  // Small frames, so no place the knob passes on its way goes unchecked.
  for (int i = 0; i < 600 && Knob(r) != r->MovePoint->position().xy(); ++i) {
    b.world.Step(1.0f / 1200.0f);
    ASSERT_TRUE(KnobClear(r)) << "frame " << i << " knob at " << Knob(r).x << ", " << Knob(r).y;
  }
  EXPECT_EQ(Knob(r), r->MovePoint->position().xy());
}

// Over a long gap the knob speeds up past MoveSpeed, so it is with a quick finger again
// within about a tenth of a second of the finger stopping.
TEST(RopeDrag, KnobCatchesUpAfterAFastSwipe) {
  struct Case {
    const char* name;
    float moveSpeed;
    Vec2 swipe;  // finger movement, spread over `frames` frames
    int frames;
  };
  const Case cases[] = {
      {"400 px in 0.16 s at the default speed", 14, {0, 4.4f}, 10},
      {"the same at MoveSpeed 1", 1, {0, 4.4f}, 10},
      {"one frame across the board", 14, {0, 6.5f}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string board = kField;
    board.insert(board.find("\"pins\""), "\"moveSpeed\": " + std::to_string(c.moveSpeed) + ", ");
    BoardWorld b(board);
    Rope3D* r = b.rope();
    r->transform()->SetPosition({-2, -4, 0.5f});  // clear of the pin; keeps its depth
    r->StartMove();
    for (int i = 0; i < c.frames; ++i) {
      r->Move(c.swipe * (1.0f / static_cast<float>(c.frames)));
      b.world.Step(rope_testing::kDt);
    }
    const Vec3 target = r->MovePoint->position();
    EXPECT_LT((target - Vec3{Vec2{-2, -4} + c.swipe, 0.5f}).Length(), 1e-4f);
    int frames = 0;
    while (r->transform()->position() != target && frames < 60) {
      b.world.Step(rope_testing::kDt);
      ++frames;
    }
    EXPECT_LE(frames, 6) << "frames after the finger stopped";
  }
}

// The finger crosses above a pin in a single step: the knob covers it in a few frames (or
// one long one), and the last run from the anchor sweeps over the pin, which must be wound
// just as a slow drag winds it.
TEST(RopeDrag, AOneFrameSwipeAcrossAPinWindsIt) {
  struct Case {
    float radius;
    float dt;
  };
  for (Case c :
       {Case{0.06f, 1.0f / 60}, Case{0.06f, 0.25f}, Case{0.35f, 1.0f / 60}, Case{0.35f, 0.25f}}) {
    SCOPED_TRACE(testing::Message() << "pin radius " << c.radius << ", frame " << c.dt << " s");
    const std::string board = R"({ "format": "windlass-board/1", "name": "t",
      "ground": {"min": [-3, -5], "max": [3, 5]},
      "holes": [ { "id": "red", "color": "#E84A5F", "start": [0, -4], "knob": [-1.5, 1.5],
                   "socket": [-2, 4],
                   "pins": [ {"id": "r1", "at": [0, 0], "radius": )" +
                              std::to_string(c.radius) + "} ] } ] }";
    float slowSwept = 0;
    {
      BoardWorld slow(board);
      Rope3D* r = slow.rope();
      r->StartMove();
      FingerPath(slow, r, {-1.5f, 1.5f}, {{1.5f, 1.5f}}, 0.02f);
      ASSERT_EQ(r->PinRolls.size(), 1u);
      slowSwept = r->PinRolls[0].Swept();
    }
    BoardWorld b(board);
    Rope3D* r = b.rope();
    r->StartMove();
    r->Move({3, 0});
    for (int i = 0; i < 100 && Knob(r) != Vec2{1.5f, 1.5f}; ++i) b.world.Step(c.dt);
    ASSERT_EQ(Knob(r), (Vec2{1.5f, 1.5f}));
    ASSERT_EQ(r->PinRolls.size(), 1u);
    EXPECT_EQ(r->PinRolls[0].Pin.get(), b.pin("r1"));
    EXPECT_EQ(b.pin("r1")->look(), Pin::Look::Lit);
    EXPECT_NEAR(r->PinRolls[0].Swept(), slowSwept, 0.5f);
  }
}

// After a drop on the socket, a step that a wall stops dead changes nothing; the next step
// that gets anywhere clears the completion, restores the colours a failed drop set and shows
// a knob that a clean drop hid.
TEST(RopeDrag, ARefusedStepKeepsTheDropsStateAndTheNextAcceptedOneClearsIt) {
  struct Case {
    const char* name;
    const char* pins;  // the hole's own pins
    bool complete;     // what the drop found
  };
  const Case cases[] = {
      {"clean drop: knob hidden", "", true},
      {"own pin missing: invalid colours", R"(, "pins": [ {"id": "r1", "at": [-2, -2]} ])", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The socket sits just under a wall whose underside is at y 3.5.
    BoardWorld b(std::string(R"({ "format": "windlass-board/1", "name": "t",
      "ground": {"min": [-3, -5], "max": [3, 5]},
      "walls": [ {"box": {"center": [0, 3.6], "size": [2, 0.2]}} ],
      "holes": [ { "id": "red", "color": "#E84A5F", "start": [0, -4], "knob": [0, 2],
                   "socket": [0, 3.3])") +
                 c.pins + "} ] }");
    Rope3D* r = b.rope();
    engine::GameObject* knob = r->Knob->gameObject();
    r->StartMove();
    FingerPath(b, r, {0, 2}, {{0, 3.3f}});
    r->OnEnterSocket({0, 3.3f, 0});
    ASSERT_EQ(r->IsComplete(), c.complete);
    ASSERT_EQ(knob->activeSelf(), !c.complete);
    ASSERT_EQ(r->KnobColor() == r->NormalKnobColor(), c.complete);

    b.Frames(10);
    const Vec3 target = r->MovePoint->position();
    r->Move({0, 0.3f});  // up against the wall's underside: as far as it goes
    r->Move({0, 0.3f});  // now straight into it: refused
    const Vec3 atWall = r->MovePoint->position();
    EXPECT_NEAR(atWall.y, 3.45f, 3e-3f);
    EXPECT_NE(atWall, target);
    EXPECT_FALSE(r->IsComplete());  // the first step got somewhere
    EXPECT_EQ(knob->activeSelf(), true);
    EXPECT_EQ(r->KnobColor(), r->NormalKnobColor());

    // Dropped again, centred at the wall, then pushed into it: nothing changes.
    r->OnEnterSocket(atWall);
    ASSERT_EQ(r->IsComplete(), c.complete);
    r->Move({0, 0.5f});
    EXPECT_EQ(r->MovePoint->position(), atWall);
    EXPECT_EQ(r->IsComplete(), c.complete);
    EXPECT_EQ(knob->activeSelf(), !c.complete);
    EXPECT_EQ(r->KnobColor() == r->NormalKnobColor(), c.complete);

    // Along the wall: accepted.
    r->Move({0.3f, 0});
    EXPECT_GT(r->MovePoint->position().x, 0.2f);
    EXPECT_FALSE(r->IsComplete());
    EXPECT_TRUE(knob->activeSelf());
    EXPECT_EQ(r->KnobColor(), r->NormalKnobColor());
  }
}

}  // namespace
