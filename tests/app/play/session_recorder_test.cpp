// A played session written as a simulator script: board points, frame spacing, the stored
// values it started from, and a script the simulator's reader takes.
#include "app/play/session_recorder.h"

#include <gtest/gtest.h>

#include <string>

#include "app/sim/sim_script.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace {

using engine::Vec2;

class SessionRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    engine::Prefs::Store().SetInt("LevelNum", 4);
    engine::Prefs::Store().SetString("UserName", "ann");
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, 10.5f});
    camera_ = cam->AddComponent<engine::Camera>();
    recorder_.Begin(world_);
  }
  Vec2 Screen(Vec2 board) const {
    const engine::Vec3 s = camera_->WorldToScreenPoint({board.x, board.y, 0});
    return {s.x, s.y};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_.Step(app::SessionRecorder::kDt);
  }

  engine::World world_;
  engine::Camera* camera_ = nullptr;
  app::SessionRecorder recorder_;
};

TEST_F(SessionRecorderTest, ADragIsWrittenAsBoardPointsSpacedByTheFramesBetween) {
  Frames(30);
  recorder_.Down(Screen({1.2f, -3.2f}), camera_);
  Frames(1);
  recorder_.Move(Screen({1.3f, -2.0f}), camera_);
  // Two moves inside one frame: only the last reaches the game.
  Frames(5);
  recorder_.Move(Screen({1.4f, -1.5f}), camera_);
  recorder_.Move(Screen({1.5f, -1.0f}), camera_);
  Frames(10);
  recorder_.Up(Screen({1.5f, -1.0f}), camera_);
  Frames(20);

  const nlohmann::json s = recorder_.Script();
  EXPECT_EQ(s["prefs"]["LevelNum"], 4);
  EXPECT_EQ(s["prefs"]["UserName"], "ann");
  EXPECT_TRUE(s["clock"].is_string());
  const nlohmann::json& steps = s["steps"];
  ASSERT_EQ(steps.size(), 10u) << steps.dump();
  EXPECT_EQ(steps[0], nlohmann::json({{"frames", 30}}));
  auto near = [](const nlohmann::json& p, Vec2 want) {
    return std::abs(p[0].get<float>() - want.x) < 1e-3f &&
           std::abs(p[1].get<float>() - want.y) < 1e-3f;
  };
  EXPECT_TRUE(near(steps[1]["press"], {1.2f, -3.2f})) << steps[1];
  // The press ran frame 31; the move came one frame later: no gap.
  EXPECT_TRUE(near(steps[2]["drag"], {1.3f, -2.0f})) << steps[2];
  EXPECT_EQ(steps[3], nlohmann::json({{"frames", 4}}));
  EXPECT_TRUE(near(steps[4]["drag"], {1.5f, -1.0f})) << steps[4];
  EXPECT_EQ(steps[5], nlohmann::json({{"frames", 9}}));
  EXPECT_TRUE(near(steps[6]["drag"], {1.5f, -1.0f})) << steps[6];
  EXPECT_TRUE(steps[7].contains("release")) << steps[7];
  // The release's drag and the release ran a frame each: 66 frames in all, as played.
  EXPECT_EQ(steps[8], nlohmann::json({{"frames", 18}}));
  EXPECT_EQ(steps[9], nlohmann::json({{"dump", "end"}}));

  std::string error;
  const auto script = sim::ParseScript(s.dump(), &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->steps.size(), 10u);
  EXPECT_TRUE(script->clock.has_value());
}

TEST_F(SessionRecorderTest, MovesWithoutAPressAndTheFailKeyAreHandled) {
  Frames(3);
  recorder_.Move(Screen({0, 0}), camera_);  // hovering: nothing held
  recorder_.Up(Screen({0, 0}), camera_);    // a release without a press
  recorder_.Fail();
  Frames(2);
  const nlohmann::json steps = recorder_.Script()["steps"];
  ASSERT_EQ(steps.size(), 4u) << steps.dump();
  EXPECT_EQ(steps[0], nlohmann::json({{"frames", 3}}));
  EXPECT_EQ(steps[1], nlohmann::json({{"fail", false}}));
  // The fail step runs no frame: both frames after it are still owed.
  EXPECT_EQ(steps[2], nlohmann::json({{"frames", 2}}));
}

}  // namespace
