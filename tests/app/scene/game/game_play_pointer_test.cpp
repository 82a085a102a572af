#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_events.h"
#include "rope/rope3d.h"
#include "tests/app/scene/play_fixture.h"

namespace {

using engine::Vec2;
using testing_support::PlayFixture;

// Two ropes without pins: red from the left, blue from the right, sockets far up.
const char* kTwoRopes = R"({ "format": "windlass-board/1", "name": "Two",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [-1, -4.2], "knob": [-1, -3],
              "socket": [-1.5, 3]},
             {"id": "blue", "color": "#3366FF", "start": [1, -4.2], "knob": [1, -3],
              "socket": [1.5, 3]} ] })";

// The controller's view of a finger on the board: the pointer is put where the board point
// shows through the game camera, then the handler runs, as the touch surface would call it.
struct Finger {
  PlayFixture& f;
  void Put(Vec2 at) {
    const engine::Vec3 s = f.scene.camera->WorldToScreenPoint({at.x, at.y, 0});
    f.world.Get<engine::InputState>().pointerPosition = {s.x, s.y};
  }
  void Press(Vec2 at) {
    Put(at);
    f.play().OnPointerDown(engine::PointerEventData{});
  }
  void Drag(Vec2 at) {
    Put(at);
    f.play().OnDrag(engine::PointerEventData{});
  }
  void Release() { f.play().OnPointerUp(engine::PointerEventData{}); }
};

Rope3D* RopeOf(PlayFixture& f, size_t hole) {
  return f.play().Stage->Holes.at(hole)->Rope;
}
Vec2 Target(Rope3D* r) {
  return r->MovePoint->position().xy();
}
// What pointer rays meet on the board on screen.
engine::GameObject* PointerGround(PlayFixture& f) {
  return f.play().Stage->transform()->Find("Ground/PointerGround")->gameObject();
}
void ExpectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 2e-3) << what;
  EXPECT_NEAR(got.y, want.y, 2e-3) << what;
}

struct PointerCase {
  const char* name;
  std::function<void(PlayFixture&, Finger&)> act;
  const char* currentRope;  // hole id, or nullptr
  Vec2 redTarget, blueTarget;
};

TEST(GamePlayPointerTest, PressDragAndReleaseTable) {
  const PointerCase rows[] = {
      {"press on empty board picks nothing and drags move nothing",
       [](PlayFixture&, Finger& p) {
         p.Press({0, 0});
         p.Drag({0, 1});
         p.Drag({-1, 1});
       },
       nullptr,
       {-1, -3},
       {1, -3}},
      {"press on a knob picks its rope and drags move it by the ground delta",
       [](PlayFixture&, Finger& p) {
         p.Press({1.1f, -3});
         p.Drag({1.6f, -2.5f});
       },
       "blue",
       {-1, -3},
       {1.5f, -2.5f}},
      {"off the ground nothing moves; back on, one move covers the whole way",
       [](PlayFixture& f, Finger& p) {
         p.Press({-1, -3});
         p.Drag({-1, -2.5f});
         PointerGround(f)->SetActive(false);
         p.Drag({-1, -2});
         EXPECT_NEAR(Target(RopeOf(f, 0)).y, -2.5f, 2e-3);
         PointerGround(f)->SetActive(true);
         p.Drag({-1, -1.5f});
       },
       "red",
       {-1, -1.5f},
       {1, -3}},
      {"a release drops the rope",
       [](PlayFixture&, Finger& p) {
         p.Press({-1, -3});
         p.Drag({-1, -2});
         p.Release();
         p.Drag({-1, 0});
       },
       nullptr,
       {-1, -2},
       {1, -3}},
      {"a press after a release on empty board does not keep the old rope",
       [](PlayFixture&, Finger& p) {
         p.Press({-1, -3});
         p.Press({0, 2});
         p.Drag({0, 3});
       },
       nullptr,
       {-1, -3},
       {1, -3}},
  };
  for (const PointerCase& row : rows) {
    SCOPED_TRACE(row.name);
    PlayFixture f;
    f.boardJson = kTwoRopes;
    f.Frames(1);
    ASSERT_TRUE(f.play().Stage);
    Finger p{f};
    row.act(f, p);
    const Rope3D* current = f.play().CurrentRope();
    if (row.currentRope) {
      ASSERT_NE(current, nullptr);
      EXPECT_EQ(
          current,
          f.play().Stage->Holes.at(std::string(row.currentRope) == "red" ? 0 : 1)->Rope.get());
    } else {
      EXPECT_EQ(current, nullptr);
    }
    ExpectNear(Target(RopeOf(f, 0)), row.redTarget, "red");
    ExpectNear(Target(RopeOf(f, 1)), row.blueTarget, "blue");
  }
}

// Carries the red knob to `to` and lets it settle there, then lets go.
void DropRedAt(PlayFixture& f, Finger& p, Vec2 to) {
  p.Press({-1, -3});
  const Vec2 from{-1, -3};
  for (int i = 1; i <= 60; ++i) {
    p.Drag(from + (to - from) * (static_cast<float>(i) / 60.0f));
    f.Frames(1);
  }
  f.Frames(60);
  p.Release();
  f.Frames(1);
}

TEST(GamePlayPointerTest, ReleaseCompletesOnlyOverTheRopesOwnSocket) {
  struct Case {
    Vec2 drop;
    bool complete;
  };
  for (Case c : {Case{{1.5f, 3}, false}, Case{{0, 0}, false}, Case{{-1.5f, 3}, true}}) {
    SCOPED_TRACE(testing::Message() << c.drop.x << "," << c.drop.y);
    PlayFixture f;
    f.boardJson = kTwoRopes;
    f.Frames(1);
    Finger p{f};
    DropRedAt(f, p, c.drop);
    EXPECT_EQ(RopeOf(f, 0)->IsComplete(), c.complete);
    EXPECT_FALSE(RopeOf(f, 1)->IsComplete());
    EXPECT_EQ(f.play().CurrentRope(), nullptr);
    EXPECT_EQ(f.play().GameState, GameState::Gaming);  // blue is still loose
  }
}

// A quick finger lets go before the knob has caught up: the drop is judged where the knob
// comes to rest, once it is there; a new press before then cancels it.
TEST(GamePlayPointerTest, AFlickIsDroppedWhereTheKnobComesToRest) {
  struct Case {
    const char* name;
    Vec2 to;          // where the finger lets go
    bool pressAgain;  // presses empty board at once after the release
    bool complete;
  };
  const Case cases[] = {
      {"onto the socket", {-1.5f, 3}, false, true},
      {"past the socket, off it", {-1.5f, 4.5f}, false, false},
      {"onto the socket, then a new press", {-1.5f, 3}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayFixture f;
    f.boardJson = kTwoRopes;
    f.Frames(1);
    Finger p{f};
    Rope3D* red = RopeOf(f, 0);
    p.Press({-1, -3});
    p.Drag(c.to);  // the whole way in one step
    f.Frames(1);
    ASSERT_FALSE(red->KnobSettled());
    p.Release();
    if (c.pressAgain) p.Press({2.5f, 0});
    EXPECT_FALSE(red->IsComplete());  // nothing yet: the knob is on its way
    f.Frames(30);
    ASSERT_TRUE(red->KnobSettled());
    EXPECT_EQ(red->IsComplete(), c.complete);
  }
}

// Where two knobs overlap, the one whose centre is nearest the finger is taken.
TEST(GamePlayPointerTest, OverlappingKnobsGiveTheNearestCentre) {
  const char* board = R"({ "format": "windlass-board/1", "name": "Close",
    "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
    "holes": [ {"id": "red", "color": "#E84A5F", "start": [-0.2, -4.2], "knob": [0, -3],
                "socket": [-1.5, 3]},
               {"id": "blue", "color": "#3366FF", "start": [0.6, -4.2], "knob": [0.4, -3],
                "socket": [1.5, 3]} ] })";
  struct Case {
    float x;
    size_t hole;
  };
  for (Case c : {Case{0.15f, 0}, Case{0.25f, 1}, Case{-0.2f, 0}, Case{0.6f, 1}}) {
    PlayFixture f;
    f.boardJson = board;
    f.Frames(1);
    Finger p{f};
    p.Press({c.x, -3});
    EXPECT_EQ(f.play().CurrentRope(), RopeOf(f, c.hole)) << c.x;
  }
}

// A board may bring its own framing; the next board without one gets the scene's back.
TEST(GamePlayPointerTest, BoardCameraFramesItsBoardAndIsUndoneAtTheNextReset) {
  PlayFixture f;
  const engine::Vec3 scenePos = f.scene.camera->transform()->position();
  const float sceneFov = f.scene.camera->fieldOfView;
  std::string framed = kTwoRopes;
  framed.insert(framed.rfind('}'), R"(, "camera": {"center": [0.5, 1], "height": 14, "fov": 50})");
  f.boardJson = framed;
  f.Frames(1);
  const engine::Vec3 pos = f.scene.camera->transform()->position();
  EXPECT_NEAR(pos.x, 0.5f, 1e-5);
  EXPECT_NEAR(pos.y, 1, 1e-5);
  EXPECT_NEAR(pos.z, 14, 1e-5);
  EXPECT_FLOAT_EQ(f.scene.camera->fieldOfView, 50);
  // Picking goes through the moved camera.
  Finger p{f};
  p.Press({1, -3});
  EXPECT_EQ(f.play().CurrentRope(), RopeOf(f, 1));

  f.play().Restart();  // the same board: framed again, not stacked on the framed view
  EXPECT_NEAR(f.scene.camera->transform()->position().z, 14, 1e-5);
  f.boardJson = kTwoRopes;
  f.play().Restart();
  const engine::Vec3 back = f.scene.camera->transform()->position();
  EXPECT_NEAR(back.x, scenePos.x, 1e-5);
  EXPECT_NEAR(back.y, scenePos.y, 1e-5);
  EXPECT_NEAR(back.z, scenePos.z, 1e-5);
  EXPECT_FLOAT_EQ(f.scene.camera->fieldOfView, sceneFov);
}

// A board framed far from the scene's centre is played through its own ground: the knob
// goes where the finger is, and stays on the board when the finger runs off it.
TEST(GamePlayPointerTest, ABoardFarFromTheOriginIsPlayedOnItsOwnGround) {
  const char* board = R"({ "format": "windlass-board/1", "name": "Far",
    "ground": {"min": [400, -300], "max": [406, -289.4]},
    "camera": {"center": [403, -294.7], "height": 14, "fov": 40},
    "holes": [ {"id": "red", "color": "#E84A5F", "start": [402, -299], "knob": [402, -298],
                "socket": [404, -291]} ] })";
  PlayFixture f;
  f.boardJson = board;
  f.Frames(1);
  Finger p{f};
  p.Press({402.1f, -298});
  ASSERT_EQ(f.play().CurrentRope(), RopeOf(f, 0));
  struct Step {
    Vec2 finger, target;
  };
  for (Step s : {Step{{403, -296}, {402.9f, -296}}, Step{{404, -291}, {403.9f, -291}},
                 // Off the right and top edges: the knob (0.3) stays clear of the rim (0.1).
                 Step{{450, -291}, {405.6f, -291}}, Step{{450, -200}, {405.6f, -289.8f}},
                 Step{{404.1f, -291}, {404, -291}}}) {
    p.Drag(s.finger);
    f.Frames(1);
    ExpectNear(Target(RopeOf(f, 0)), s.target, "target");
  }
  f.Frames(30);
  p.Release();
  EXPECT_TRUE(RopeOf(f, 0)->IsComplete());
  EXPECT_EQ(f.play().GameState, GameState::Result);
}

}  // namespace
