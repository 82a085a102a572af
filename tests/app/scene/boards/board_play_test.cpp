// The shipped boards played through the real game: main scene, touch surface, gameplay
// controller, ropes. A press, drags and a release go in as screen pointer events.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/scene/main_scene.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "game/game_play.h"
#include "rope/board_builder.h"
#include "rope/board_data.h"
#include "rope/pin.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace {

using engine::Vec2;

struct Game {
  engine::World world;
  app::MainScene scene;
  board::BoardData data;

  // A shipped board by level, or the board in `json` in place of every level.
  explicit Game(int level, const std::string& json = "") {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    engine::Prefs::Store().SetInt("LevelNum", level);
    char path[32];
    std::snprintf(path, sizeof path, "Stage/%02d", level);
    auto text = json.empty() ? engine::Resources::ReadText(path, ".json") : json;
    EXPECT_TRUE(text) << path;
    std::string error;
    auto parsed = board::ParseBoard(text.value_or(""), path, &error);
    EXPECT_TRUE(parsed) << error;
    if (parsed) data = *parsed;
    app::MainSceneOptions o;
    // Not the plain red a rope falls back to without a controller, so a rope that turns
    // invalid shows the controller's colour has reached it.
    o.design.invalidColor = {1, 0, 1, 1};
    if (json.empty())
      o.loadStage = [](const std::string& p, std::string* fault) {
        return board::LoadStagePrefab(p, fault);
      };
    else
      o.loadStage = [this](const std::string&, std::string*) { return board::BuildPrefab(data); };
    scene = app::BuildMainScene(o);
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
  }
  Vec2 Screen(Vec2 p) const {
    engine::Vec3 s = scene.camera->WorldToScreenPoint({p.x, p.y, 0});
    return {s.x, s.y};
  }
  Stage* stage() const { return GamePlay::Instance->Stage; }
  Rope3D* rope(const std::string& hole) const {
    for (auto& h : stage()->Holes)
      if (h->gameObject()->name() == "Hole " + hole) return h->Rope;
    return nullptr;
  }
  // Press the knob, drag through the points in short strides, release on the last one.
  void Play(const board::SolutionStep& move) {
    Rope3D* r = rope(move.hole);
    ASSERT_NE(r, nullptr) << move.hole;
    Vec2 at = r->transform()->position().xy();
    engine::EventSystem::QueuePointerDown(Screen(at));
    Frames(1);
    ASSERT_EQ(GamePlay::Instance->CurrentRope(), r) << "the press did not pick " << move.hole;
    for (Vec2 p : move.path) {
      int n = std::max(2, static_cast<int>(std::ceil(Vec2::Distance(at, p) / 0.1f)));
      for (int i = 1; i <= n; ++i) {
        engine::EventSystem::QueuePointerMove(Screen(at + (p - at) * (static_cast<float>(i) / n)));
        Frames(1);
      }
      at = p;
      Frames(30);
    }
    engine::EventSystem::QueuePointerUp(Screen(at));
    Frames(2);
  }
};

class BoardPlay : public ::testing::TestWithParam<int> {};

TEST_P(BoardPlay, TheSolutionWinsTheBoard) {
  Game g(GetParam());
  ASSERT_NE(g.stage(), nullptr);
  ASSERT_FALSE(g.data.solution.empty());
  for (const auto& move : g.data.solution) {
    g.Play(move);
    Rope3D* r = g.rope(move.hole);
    EXPECT_TRUE(r->IsComplete()) << move.hole << " windings " << r->PinRolls.size();
    EXPECT_TRUE(r->IsVaild()) << move.hole;
    EXPECT_FALSE(r->HasObstacle()) << move.hole;
    const auto* def = g.data.FindHole(move.hole);
    EXPECT_EQ(r->PinRolls.size(), def->pins.size()) << move.hole;
  }
  EXPECT_EQ(GamePlay::Instance->GameState, GameState::Result);
  g.Frames(30);  // past the 0.2 s of the win sequence
  EXPECT_EQ(engine::Prefs::Store().GetInt("LevelNum", 0), GetParam() + 1);
}

INSTANTIATE_TEST_SUITE_P(Shipped, BoardPlay, ::testing::Values(1, 2, 3));

// A board without pins whose straight route from the hole to the socket runs over an obstacle.
constexpr const char* kBlockedBoard = R"({ "format": "windlass-board/1", "name": "Blocked",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "obstacles": [ {"id": "o1", "box": {"center": [0, 0], "size": [0.6, 0.6]}} ],
  "holes": [ { "id": "red", "color": "#E84A5F", "start": [-1.5, -4.2], "knob": [-1.5, -3.4],
               "socket": [1.5, 4.0] } ] })";

// Two own pins and a foreign one beside the way to the first.
constexpr const char* kForeignPinBoard = R"({ "format": "windlass-board/1", "name": "Stranger",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ { "id": "green", "color": "#4DC778", "start": [0, -4.2], "knob": [0.8, -3.6],
               "socket": [-1.0, 4.0],
               "pins": [ {"id": "g1", "at": [-1.2, -1.5]}, {"id": "g2", "at": [1.2, 1.5]} ] } ],
  "pins": [ {"id": "d1", "at": [1.8, -2.0]} ] })";

// Drops over the own socket that must not win: each leaves a different rule broken.
TEST(BoardPlayFaults, DropsThatBreakARuleDoNotWin) {
  struct Case {
    const char* name;
    int level;
    const char* json;
    std::vector<Vec2> path;
    bool wantValid;
    bool wantComplete;  // every own pin wound
    bool wantObstacle;
  };
  const Case cases[] = {
      {"misses its own pin", 1, "", {{-1.5, -2.0}, {-1.6, 1.5}, {-1.2, 3.2}}, true, false, false},
      {"winds a foreign pin",
       1,
       kForeignPinBoard,
       {{2.7, -3.0}, {2.7, -1.0}, {1.0, -0.6}, {-1.0, 4.0}},
       false,
       false,
       false},
      {"runs over an obstacle", 1, kBlockedBoard, {{1.5, 4.0}}, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(c.level, c.json);
    ASSERT_NE(g.stage(), nullptr);
    board::SolutionStep move{g.data.holes[0].id, c.path};
    g.Play(move);
    Rope3D* r = g.rope(move.hole);
    EXPECT_EQ(r->IsVaild(), c.wantValid);
    EXPECT_EQ(r->CheckComplete(), c.wantComplete);
    EXPECT_EQ(r->HasObstacle(), c.wantObstacle);
    EXPECT_EQ(GamePlay::Instance->GameState, GameState::Gaming);
    EXPECT_EQ(r->RopeColor(), GamePlay::Instance->RopeInvaildColor);
  }
}

}  // namespace
