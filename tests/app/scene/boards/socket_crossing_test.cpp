// Drops on sockets, the level-won walk and the stage-wide crossing flags, on a small board in
// the real main scene. Ropes are dragged through Move as the controller does; drops call
// OnEnterSocket with the socket's position, as the controller does once its release ray
// found the rope's own socket.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scene/main_scene.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/prefs/pref_store.h"
#include "game/game_play.h"
#include "render/pipe_mesh_generator.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"

namespace {

using engine::Color;
using engine::Vec2;

// Red must wind r1 (counter-clockwise round its right side and over the top); blue has no
// pins, and its straight route to its socket crosses red's first run.
constexpr const char* kBoard = R"({ "format": "windlass-board/1", "name": "Sockets",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [
    { "id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
      "socket": [-1.5, 3], "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.35} ] },
    { "id": "blue", "color": "#4682ED", "start": [2.5, -4.6], "knob": [2.5, -3.8],
      "socket": [-2.5, 2] } ] })";

const std::vector<Vec2> kRedWinds = {{1.5f, -1}, {1.2f, 1.2f}, {-1.5f, 3}};
const std::vector<Vec2> kRedMisses = {{-1.2f, -2}, {-1.5f, 3}};

struct Game {
  engine::World world;
  board::BoardData data;
  app::MainScene scene;

  Game() {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    std::string error;
    auto parsed = board::ParseBoard(kBoard, "sockets.json", &error);
    EXPECT_TRUE(parsed) << error;
    if (parsed) data = *parsed;
    app::MainSceneOptions o;
    o.loadStage = [this](const std::string&, std::string*) { return board::BuildPrefab(data); };
    scene = app::BuildMainScene(o);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }
  Rope3D* red() const { return GamePlay::Instance->Stage->Holes.at(0)->Rope; }
  Rope3D* blue() const { return GamePlay::Instance->Stage->Holes.at(1)->Rope; }
  static RopeSocket* Socket(Rope3D* r) { return r->StartHole->Socket; }
  static engine::Vec3 SocketPos(Rope3D* r) { return Socket(r)->transform()->position(); }
  void Drag(Rope3D* r, const std::vector<Vec2>& path) {
    r->StartMove();
    for (Vec2 to : path) {
      for (int guard = 0; guard < 500; ++guard) {
        Vec2 d = to - r->MovePoint->position().xy();
        if (d.Length() < 1e-4f) break;
        if (d.Length() > 0.08f) d = d.Normalized() * 0.08f;
        r->Move(d);
        Frames(1);
      }
      Frames(30);
    }
  }
  void Drop(Rope3D* r) { r->OnEnterSocket(SocketPos(r)); }
  bool Won() const { return GamePlay::Instance->GameState == GameState::Result; }
};

bool KnobShown(Rope3D* r) {
  return r->Knob->gameObject()->activeSelf();
}
bool HasTail(Rope3D* r) {
  return r->Pipe->points.back().z < -0.5f;
}

TEST(SocketDrop, CleanCompleteDropHidesTheKnobClosesTheSocketAndGrowsTheTail) {
  Game g;
  Rope3D* r = g.red();
  g.Drag(r, kRedWinds);
  EXPECT_TRUE(Game::Socket(r)->IsShow());  // the knob rests on it
  ASSERT_EQ(r->PinRolls.size(), 1u);
  g.Drop(r);
  EXPECT_TRUE(r->IsComplete());
  EXPECT_FALSE(KnobShown(r));
  EXPECT_FALSE(Game::Socket(r)->IsShow());
  EXPECT_EQ(r->transform()->position().xy(), Game::SocketPos(r).xy());
  EXPECT_TRUE(HasTail(r));
  EXPECT_EQ(r->RopeColor(), r->NormalRopeColor());
  EXPECT_FALSE(g.Won());  // blue is not done
}

// A knob let go near its socket rather than on it: once centred it stays there, and a rope that
// came home keeps its tail on every later frame, until it is dragged out again.
TEST(SocketDrop, ADropNearTheSocketStaysCentredAndKeepsItsTail) {
  struct Case {
    const char* name;
    std::vector<Vec2> path;
    bool tail;
  };
  const Case cases[] = {
      {"home", {{1.5f, -1}, {1.2f, 1.2f}, {-1.1f, 3.4f}}, true},
      {"own pin missing", {{-1.2f, -2}, {-1.1f, 3.4f}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    Rope3D* r = g.red();
    g.Drag(r, c.path);
    ASSERT_GT((r->transform()->position() - Game::SocketPos(r)).Length(), 0.4f);
    g.Drop(r);
    g.Frames(120);
    EXPECT_EQ(r->transform()->position().xy(), Game::SocketPos(r).xy());
    EXPECT_EQ(HasTail(r), c.tail);
    EXPECT_EQ(r->IsComplete(), c.tail);
    EXPECT_EQ(r->Path().back().xy(), Game::SocketPos(r).xy());
    r->StartMove();  // pressed again and pulled out
    r->Move({0.3f, 0});
    g.Frames(30);
    EXPECT_FALSE(HasTail(r));
    EXPECT_NEAR(r->transform()->position().x, Game::SocketPos(r).x + 0.3f, 1e-4f);
  }
}

// Blue, dropped last while crossing red, is complete but shows its invalid colours; the
// crossing flag is no part of the level-won walk, so the level is won.
TEST(SocketDrop, ACrossingDropIsCompleteInvalidAndStillWins) {
  Game g;
  g.Drag(g.red(), kRedWinds);
  g.Drop(g.red());
  ASSERT_TRUE(g.red()->IsComplete());
  Rope3D* b = g.blue();
  EXPECT_TRUE(b->CheckComplete());  // a hole without pins
  g.Drag(b, {{-2.5f, 2}});
  EXPECT_TRUE(b->IsCrossOtherRope);
  EXPECT_TRUE(g.red()->IsCrossOtherRope);  // flagged on both, whichever ran into the other
  g.Drop(b);
  EXPECT_TRUE(b->IsComplete());
  EXPECT_TRUE(KnobShown(b));
  EXPECT_EQ(b->RopeColor(), GamePlay::Instance->RopeInvaildColor);
  EXPECT_EQ(b->KnobColor(), GamePlay::Instance->KnobInvaildColor);
  EXPECT_TRUE(HasTail(b));  // only an obstacle takes the tail away
  EXPECT_TRUE(g.Won());
}

TEST(SocketDrop, MissingOwnPinCentresTheKnobButLeavesItIncompleteUntilTheNextMove) {
  Game g;
  Rope3D* r = g.red();
  g.Drag(r, kRedMisses);
  ASSERT_TRUE(r->PinRolls.empty());
  g.Drop(r);
  EXPECT_FALSE(r->IsComplete());
  EXPECT_TRUE(KnobShown(r));
  EXPECT_EQ(r->transform()->position().xy(), Game::SocketPos(r).xy());
  EXPECT_EQ(r->RopeColor(), GamePlay::Instance->RopeInvaildColor);
  EXPECT_FALSE(HasTail(r));
  EXPECT_FALSE(g.Won());
  r->Move({0.05f, 0});  // the next accepted move restores the normal colours
  EXPECT_EQ(r->RopeColor(), r->NormalRopeColor());
  EXPECT_EQ(r->KnobColor(), r->NormalKnobColor());
}

// A rope winding a foreign pin stays where it is; IsComplete still follows CheckComplete.
TEST(SocketDrop, AForeignWindingLeavesTheKnobAndDoesNotWin) {
  Game g;
  Rope3D* r = g.red();
  g.Drag(r, kRedWinds);
  ASSERT_EQ(r->PinRolls.size(), 1u);
  engine::GameObject* o = engine::GameObject::Create("Pin foreign");
  Pin* foreign = o->AddComponent<Pin>();
  r->PinRolls.push_back(PinRoll(foreign));
  const engine::Vec3 before = r->transform()->position();
  g.Drop(r);
  EXPECT_FALSE(r->IsVaild());
  EXPECT_TRUE(r->IsComplete());  // its own pin is wound
  EXPECT_EQ(r->transform()->position(), before);
  EXPECT_TRUE(KnobShown(r));
  EXPECT_FALSE(g.Won());
}

// The socket opens at 0.7 from the knob and closes beyond; a valid rope short of its own
// pins warns in its invalid colours closer than 0.7.
TEST(SocketDistance, ShowCloseAndTheWarningColourAroundPointSeven) {
  struct Case {
    float x;  // knob at (x, 3); red's socket is at (-1.5, 3)
    bool shown;
    bool warns;
  };
  const Case cases[] = {
      {-0.8f, true, false},  // exactly 0.7
      {-0.79f, false, false},
      {-0.81f, true, true},
      {-1.5f, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Game g;
    Rope3D* r = g.red();
    g.Drag(r, {{-2.2f, -1}, {-2.2f, 3}, {c.x, 3}});
    ASSERT_TRUE(r->PinRolls.empty());
    ASSERT_FALSE(r->IsCrossOtherRope);
    r->Move({0, 0});  // refreshes the socket at the knob's place
    EXPECT_EQ(Game::Socket(r)->IsShow(), c.shown);
    Color want = c.warns ? GamePlay::Instance->RopeInvaildColor : r->NormalRopeColor();
    EXPECT_EQ(r->RopeColor(), want);
    // The socket takes the knob's invalid colour: red still misses its pin.
    for (const auto& s : Game::Socket(r)->SnapVisuals)
      EXPECT_EQ(s->color.WithAlpha(1), GamePlay::Instance->KnobInvaildColor.WithAlpha(1));
  }
}

TEST(SocketColour, SnapSpritesTakeTheColourAndKeepTheirAlpha) {
  Game g;
  RopeSocket* s = Game::Socket(g.red());
  ASSERT_FALSE(s->SnapVisuals.empty());
  s->SnapVisuals[0]->color.a = 0.5f;
  s->SetColor({0.1f, 0.2f, 0.3f, 1});
  EXPECT_EQ(s->SnapVisuals[0]->color, (Color{0.1f, 0.2f, 0.3f, 0.5f}));
  s->ShowSnapAnim();
  s->ShowSnapAnim();
  EXPECT_TRUE(s->IsShow());
  s->CloseSnapAnim();
  EXPECT_FALSE(s->IsShow());
}

// Crossing flags are recomputed stage-wide at every rebuild: once blue moves clear, both
// ropes are clean again.
TEST(RopeCrossing, FlagsFollowTheCrossingBothWays) {
  Game g;
  g.Drag(g.red(), {{1.5f, -1}, {1.2f, 1.2f}});
  g.Drag(g.blue(), {{-2.5f, 2}});
  EXPECT_TRUE(g.red()->IsCrossOtherRope);
  EXPECT_TRUE(g.blue()->IsCrossOtherRope);
  EXPECT_EQ(g.red()->RopeColor(), GamePlay::Instance->RopeInvaildColor);
  EXPECT_EQ(g.blue()->RopeColor(), GamePlay::Instance->RopeInvaildColor);
  g.Drag(g.blue(), {{-2.5f, -4}, {2.5f, -4}, {2.5f, 2}});  // back below red's pin
  ASSERT_TRUE(g.blue()->PinRolls.empty());
  EXPECT_FALSE(g.red()->IsCrossOtherRope);
  EXPECT_FALSE(g.blue()->IsCrossOtherRope);
  EXPECT_TRUE(g.red()->CrossRopes.empty());
  EXPECT_TRUE(g.blue()->CrossRopes.empty());
  EXPECT_EQ(g.red()->RopeColor(), g.red()->NormalRopeColor());
  EXPECT_EQ(g.blue()->RopeColor(), g.blue()->NormalRopeColor());
}

}  // namespace
