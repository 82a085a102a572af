/*
 * Drags rope knobs across small boards and checks that a rope and the obstacles under it agree on
 * whether they touch. The contact is recorded on both sides, in the rope's obstacle list and in
 * the obstacle's rope list, and the colours follow from it. Each test builds a BoardWorld from
 * JSON, calls StartMove on a rope before dragging it, and then reads both sides.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/layers.h"
#include "engine/physics/physics2d.h"
#include "rope/obstacle.h"
#include "tests/rope/rope_fixture.h"

using engine::Color;
using engine::Vec2;
using rope_testing::BoardWorld;

namespace {

// Both arguments are comma-separated JSON objects without the enclosing brackets, holes first,
// although obstacles come first in the text.
std::string Board(const std::string& holes, const std::string& obstacles) {
  return R"({ "format": "windlass-board/1", "name": "t",
    "ground": {"min": [-5, -6], "max": [5, 6]}, "obstacles": [)" +
         obstacles + R"(], "holes": [)" + holes + "]}";
}

constexpr const char* kRed =
    R"({"id": "red", "color": "#E84A5F", "start": [-1, -4], "knob": [-1, -3], "socket": [4, 5]})";
constexpr const char* kBlue =
    R"({"id": "blue", "color": "#4682ED", "start": [1, -4], "knob": [1, -3], "socket": [-4, 5]})";

// The id must be on the board, as the found object is used unchecked.
Obstacle* ObstacleAt(const BoardWorld& b, const std::string& id) {
  return b.find("Obstacle " + id)->GetComponent<Obstacle>();
}

// A straight run over the obstacle raises the alarm on both; leaving it clears both.
TEST(RopeObstacles, RunsTouchingAnObstacleTurnItAndTheRopeInvalid) {
  struct Case {
    Vec2 knob;
    bool touches;
  };
  // The box covers x -0.8 to -0.4 and y -0.2 to 0.2, and the rope starts at (-1, -4). Towards
  // (-0.1, 2) it is at x = -0.43 when y = -0.2, just inside the corner; towards (1.5, 2) it is
  // already at x = 0.58 there.
  const Case cases[] = {
      {{-0.6f, 2}, true},       // over its middle
      {{-0.1f, 2}, true},       // across its lower right corner
      {{1.5f, 2}, false},       // right of it
      {{-0.6f, -0.5f}, false},  // short of it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.knob.x << ", " << c.knob.y);
    BoardWorld b(Board(kRed, R"({"id": "o1", "box": {"center": [-0.6, 0], "size": [0.4, 0.4]}})"));
    Rope3D* r = b.rope();
    Obstacle* ob = ObstacleAt(b, "o1");
    // Read before the drag, to compare with once the alarm has come and gone.
    const Color own = ob->ObstacleColor();
    r->StartMove();
    b.DragTo(r, c.knob);
    EXPECT_EQ(r->HasObstacle(), c.touches);
    EXPECT_EQ(ob->CurrentColor(), c.touches ? Color::Red() : own);
    EXPECT_EQ(ob->Ropes.size(), c.touches ? 1u : 0u);
    EXPECT_EQ(r->RopeColor(), c.touches ? Color::Red() : r->NormalRopeColor());
    EXPECT_EQ(r->KnobColor(), c.touches ? Color::Red() : r->NormalKnobColor());
    b.DragTo(r, {-3, -3});  // clear again
    EXPECT_FALSE(r->HasObstacle());
    EXPECT_EQ(ob->CurrentColor(), own);
    EXPECT_TRUE(ob->Ropes.empty());
    EXPECT_EQ(r->RopeColor(), r->NormalRopeColor());
  }
}

TEST(RopeObstacles, TwoRopesOnOneObstacleKeepTheAlarmUntilBothLeave) {
  BoardWorld b(Board(std::string(kRed) + ", " + kBlue,
                     R"({"id": "o1", "box": {"center": [0, 0], "size": [0.4, 0.4]}})"));
  Rope3D* red = b.rope(0);
  Rope3D* blue = b.rope(1);
  Obstacle* ob = ObstacleAt(b, "o1");
  const Color own = ob->ObstacleColor();
  red->StartMove();
  // From (-1, -4) to (1, 4) the midpoint is (0, 0), the obstacle's centre; blue's run mirrors it.
  b.DragTo(red, {1, 4});
  blue->StartMove();
  b.DragTo(blue, {-1, 4});
  EXPECT_EQ(ob->Ropes.size(), 2u);
  b.DragTo(red, {-3, 0});
  EXPECT_FALSE(red->HasObstacle());
  EXPECT_EQ(ob->Ropes.size(), 1u);
  EXPECT_EQ(ob->CurrentColor(), Color::Red());
  b.DragTo(blue, {3, 0});
  EXPECT_TRUE(ob->Ropes.empty());
  EXPECT_EQ(ob->CurrentColor(), own);
}

// Only the straight runs are tested: an obstacle on the arc round a pin goes unnoticed.
TEST(RopeObstacles, AnObstacleOnlyUnderAnArcIsNotDetected) {
  const std::string hole = R"({"id": "red", "color": "#E84A5F", "start": [0, -4],
    "knob": [0, -1.5], "socket": [4, 5], "pins": [{"id": "r1", "at": [0, 0], "radius": 0.35}]})";
  BoardWorld b(Board(hole, R"({"id": "o1", "box": {"center": [0, 0.35], "size": [0.06, 0.1]}})"));
  Rope3D* r = b.rope();
  r->StartMove();
  b.Circle(r, {0, 0}, 1.5f, -90, 200);
  ASSERT_EQ(r->PinRolls.size(), 1u);
  // Coming from (0, -4), the rope meets the pin about 5 degrees below its right side, so it must
  // sweep some 95 degrees to reach the top, where the obstacle sits.
  EXPECT_GT(r->PinRolls[0].Swept(), 100);
  // The arc's polyline does cross the obstacle...
  const auto& path = r->Path();
  bool arcCrosses = false;
  const int mask = engine::Layers::GetMask({"Obstacle"});
  // Leaves out the first two segments and the last, so a hit can only come from the inner part of
  // the path. With 10 points, i runs from 2 to 7.
  for (size_t i = 2; i + 2 < path.size(); ++i) {
    Vec2 a = path[i].xy(), d = path[i + 1].xy() - a;
    if (engine::Physics2D::Raycast(a, d, d.Length(), mask)) arcCrosses = true;
  }
  EXPECT_TRUE(arcCrosses);
  // ...but the rope neither touches it nor turns invalid.
  EXPECT_FALSE(r->HasObstacle());
  EXPECT_TRUE(ObstacleAt(b, "o1")->Ropes.empty());
  EXPECT_EQ(r->RopeColor(), r->NormalRopeColor());
}

// A run over forty obstacles: the 32-entry buffer keeps the 32 nearest its start.
TEST(RopeObstacles, ARunReportsAtMostThirtyTwoObstacles) {
  std::string obstacles;
  // The boxes are 0.05 high and 0.16 apart, so they do not overlap. They reach from y = -3.2 to
  // 3.04, all on the straight run from (-1, -4) to (-1, 4).
  for (int i = 0; i < 40; ++i) {
    char buf[128];
    std::snprintf(buf, sizeof buf,
                  R"(%s{"id": "o%d", "box": {"center": [-1, %g], "size": [0.3, 0.05]}})",
                  i ? ", " : "", i, -3.2 + 0.16 * i);
    obstacles += buf;
  }
  BoardWorld b(Board(kRed, obstacles));
  Rope3D* r = b.rope();
  r->StartMove();
  b.DragTo(r, {-1, 4});
  EXPECT_EQ(r->Obstacles().size(), 32u);
  // y grows with i, so the 32 nearest the start are o0 to o31; from o32 on, the obstacles must not
  // list the rope.
  for (int i = 0; i < 40; ++i) {
    Obstacle* ob = ObstacleAt(b, "o" + std::to_string(i));
    EXPECT_EQ(ob->Ropes.size(), i < 32 ? 1u : 0u) << "o" << i;
  }
}

}  // namespace
