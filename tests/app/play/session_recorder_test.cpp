// A played session written as a simulator script: board points, frame spacing, the stored
// values it started from, and a script the simulator's reader takes.
#include "app/play/session_recorder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "app/sim/sim_session.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"

namespace {

using engine::Vec2;
namespace fs = std::filesystem;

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

TEST_F(SessionRecorderTest, ADragIsWrittenAsBoardPointsInTheFramesTheyCame) {
  Frames(30);
  recorder_.Down(Screen({1.2f, -3.2f}), camera_);
  Frames(1);
  recorder_.Move(Screen({1.3f, -2.0f}), camera_);
  // Two moves inside one frame: the game gets both in that frame, so the replay must too.
  Frames(5);
  recorder_.Move(Screen({1.4f, -1.5f}), camera_);
  recorder_.Move(Screen({1.5f, -1.0f}), camera_);
  Frames(10);
  // Lifted a little off the last move's point: the game sees no move there.
  recorder_.Up(Screen({1.6f, -0.9f}), camera_);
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
  const Vec2 pressed = Screen({1.2f, -3.2f});
  // The pixel itself, to the last bit of its float.
  EXPECT_EQ(steps[1]["pixel"][0].get<float>(), pressed.x) << steps[1];
  EXPECT_EQ(steps[1]["pixel"][1].get<float>(), pressed.y) << steps[1];
  // The press ran frame 31; the move came one frame later: no gap.
  EXPECT_TRUE(near(steps[2]["drag"], {1.3f, -2.0f})) << steps[2];
  EXPECT_EQ(steps[3], nlohmann::json({{"frames", 4}}));
  EXPECT_TRUE(near(steps[4]["drag"], {1.4f, -1.5f})) << steps[4];
  EXPECT_EQ(steps[4]["frames"], 0) << "the first move of a frame waits for the second";
  EXPECT_TRUE(near(steps[5]["drag"], {1.5f, -1.0f})) << steps[5];
  EXPECT_FALSE(steps[5].contains("frames")) << steps[5];
  EXPECT_EQ(steps[6], nlohmann::json({{"frames", 9}}));
  EXPECT_TRUE(near(steps[7]["release"], {1.6f, -0.9f})) << steps[7];
  // The release ran frame 47 as it did in play: 66 frames in all.
  EXPECT_EQ(steps[8], nlohmann::json({{"frames", 19}}));
  EXPECT_EQ(steps[9], nlohmann::json({{"dump", "end"}}));

  std::string error;
  const auto script = sim::ParseScript(s.dump(), &error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->steps.size(), 10u);
  EXPECT_TRUE(script->clock.has_value());
}

// Events that reach the game in one frame (a press, moves and a release between two window
// frames; a key handled at once before them) are written so that the replay delivers them in
// that frame, in their order; a touchscreen's first finger is the pointer, others are not.
TEST_F(SessionRecorderTest, EventsOfOneFrameReplayInThatFrameAndOnePointerIsFollowed) {
  Frames(2);
  recorder_.Down(Screen({0, 0}), camera_, 1);
  recorder_.Down(Screen({2, 2}), camera_, 2);  // a second finger: the game ignores it too
  recorder_.Move(Screen({0, 1}), camera_, 1);
  recorder_.Move(Screen({2, 3}), camera_, 2);
  recorder_.Key(engine::Key::Escape);
  recorder_.Up(Screen({0, 1}), camera_, 2);
  recorder_.Up(Screen({0, 1}), camera_, 1);
  Frames(3);
  recorder_.Up(Screen({0, 1}), camera_, 1);  // lifted already: nothing
  const nlohmann::json steps = recorder_.Script()["steps"];
  ASSERT_EQ(steps.size(), 7u) << steps.dump();
  EXPECT_EQ(steps[0], nlohmann::json({{"frames", 2}}));
  EXPECT_TRUE(steps[1].contains("press")) << steps[1];
  EXPECT_EQ(steps[1]["frames"], 0);
  EXPECT_TRUE(steps[2].contains("drag")) << steps[2];
  EXPECT_EQ(steps[2]["frames"], 0);
  EXPECT_EQ(steps[3], nlohmann::json({{"key", "Escape"}}));
  // The release runs the one frame all three came in; two more followed.
  EXPECT_TRUE(steps[4].contains("release")) << steps[4];
  EXPECT_FALSE(steps[4].contains("frames")) << steps[4];
  EXPECT_EQ(steps[5], nlohmann::json({{"frames", 2}}));

  std::string error;
  const auto script = sim::ParseScript(recorder_.Script().dump(), &error);
  ASSERT_TRUE(script) << error;
  const auto* press = std::get_if<sim::Press>(&script->steps[1]);
  ASSERT_TRUE(press);
  EXPECT_EQ(press->frames, 0);
}

TEST_F(SessionRecorderTest, MovesWithoutAPressAndTheGameKeysAreHandled) {
  Frames(3);
  recorder_.Move(Screen({0, 0}), camera_);  // hovering: nothing held
  recorder_.Up(Screen({0, 0}), camera_);    // a release without a press
  recorder_.Key(engine::Key::F9);
  recorder_.Key(engine::Key::A);  // not a key the game answers
  recorder_.Key(engine::Key::Escape);
  recorder_.Background();
  Frames(2);
  const nlohmann::json steps = recorder_.Script()["steps"];
  ASSERT_EQ(steps.size(), 6u) << steps.dump();
  EXPECT_EQ(steps[0], nlohmann::json({{"frames", 3}}));
  EXPECT_EQ(steps[1], nlohmann::json({{"key", "F9"}}));
  EXPECT_EQ(steps[2], nlohmann::json({{"key", "Escape"}}));
  EXPECT_EQ(steps[3], nlohmann::json({{"background", true}}));
  // Keys run no frame: both frames after them are still owed.
  EXPECT_EQ(steps[4], nlohmann::json({{"frames", 2}}));
}

// The recording's file while the session goes on: a crash leaves what was played so far,
// text that is not UTF-8 does not stop it, and a write that fails leaves the last one whole.
class SessionRecordingFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "windlass-record-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    path_ = dir_ + "/session.json";
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    engine::Prefs::Store().SetString("UserName", "ann\xff");
    engine::GameObject* cam = engine::GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, 10.5f});
    camera_ = cam->AddComponent<engine::Camera>();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::optional<sim::Script> ReadBack() {
    std::string error;
    auto s = sim::LoadScript(path_, &error);
    EXPECT_TRUE(s) << error;
    return s;
  }
  engine::Vec2 Screen(engine::Vec2 board) const {
    const engine::Vec3 s = camera_->WorldToScreenPoint({board.x, board.y, 0});
    return {s.x, s.y};
  }

  std::string dir_, path_;
  engine::World world_;
  engine::Camera* camera_ = nullptr;
};

TEST_F(SessionRecordingFile, IsOnDiskAsThePlayGoesOn) {
  app::SessionRecorder recorder;
  std::string error;
  ASSERT_TRUE(recorder.Begin(world_, path_, &error)) << error;
  auto first = ReadBack();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->prefs.at("UserName"), "ann\xEF\xBF\xBD");
  for (int i = 0; i < 12; ++i) world_.Step(app::SessionRecorder::kDt);
  recorder.Down(Screen({1, 1}), camera_);
  world_.Step(app::SessionRecorder::kDt);
  recorder.Key(engine::Key::Escape);
  // No Finish: as if the game died here.
  auto now = ReadBack();
  ASSERT_TRUE(now);
  ASSERT_EQ(now->steps.size(), 4u);  // frames, press (which ran the frame), key, dump
  EXPECT_TRUE(std::holds_alternative<sim::Press>(now->steps[1]));
  EXPECT_TRUE(std::holds_alternative<sim::Key>(now->steps[2]));
  EXPECT_EQ(fs::status(path_).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SessionRecordingFile, AFailedWriteLeavesTheLastRecordingWhole) {
  std::ofstream(path_) << "{\"steps\": []}";
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit tiny{8, old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  app::SessionRecorder recorder;
  std::string error;
  const bool began = recorder.Begin(world_, path_, &error);
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_FALSE(began);
  EXPECT_NE(error.find("cannot write " + path_ + " (File too large)"), std::string::npos) << error;
  std::ifstream in(path_);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"steps\": []}");
  size_t files = 0;
  for ([[maybe_unused]] auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u);  // no temporary file left behind
}

// A session played the way the window plays it (pointer events and game keys handed to the
// recorder before the game), then its recording replayed: the game must end exactly where
// the session did, frame for frame: the sounds it set off included. Esc once went
// unrecorded, so the replay's first click on the pause popup found nothing; a release once
// replayed a frame late, and a held button's click at its press.
TEST(SessionReplay, PauseSettingsAFailAndAWinReplayExactly) {
  const std::string played = R"({"prefs": {"LevelNum": 2},
    "steps": [{"frames": 30}, {"key": "Escape"}, {"frames": 30}, {"click": "SettingButton"},
      {"frames": 20}, {"click": "SoundButton"}, {"key": "Escape"}, {"frames": 30},
      {"background": true}, {"frames": 10}, {"key": "Escape"}, {"frames": 5},
      {"key": "F9"}, {"frames": 400}, {"click": "BtnRestart", "hold": 6}, {"frames": 30},
      {"solve": true}, {"frames": 40}, {"dump": "end"}]})";
  std::string error;
  const auto script = sim::ParseScript(played, &error);
  ASSERT_TRUE(script) << error;
  std::string tmpl = (fs::temp_directory_path() / "windlass-replay-XXXXXX").string();
  const std::string dir = ::mkdtemp(tmpl.data());
  const std::string path = dir + "/session.json";

  app::SessionRecorder recorder;
  sim::RunOptions options;
  options.onWorld = [&](engine::World& w) {
    ASSERT_TRUE(recorder.Begin(w, path, &error)) << error;
  };
  options.onPointer = [&](const sim::PointerSent& p) {
    using K = sim::PointerSent::Kind;
    const engine::Camera* cam = engine::Camera::Main();
    if (p.kind == K::Down) recorder.Down(p.screen, cam);
    if (p.kind == K::Move) recorder.Move(p.screen, cam);
    if (p.kind == K::Up) recorder.Up(p.screen, cam);
  };
  std::ostringstream live;
  {
    sim::Session session(*script, live);
    session.Setup(options);
    for (const sim::Step& step : script->steps) {
      if (auto* k = std::get_if<sim::Key>(&step)) recorder.Key(k->key);
      if (std::holds_alternative<sim::Background>(step)) recorder.Background();
      session.Do(step);
    }
    ASSERT_TRUE(recorder.Finish(&error)) << error;
  }
  const auto recorded = sim::LoadScript(path, &error);
  ASSERT_TRUE(recorded) << error;
  std::ostringstream replay, faults;
  ASSERT_EQ(sim::Run(*recorded, {}, replay, faults), 0) << faults.str();
  std::ifstream kept(path);
  const std::string recording(std::istreambuf_iterator<char>(kept), {});
  fs::remove_all(dir);

  auto game = [](const std::string& dumpLine) {
    nlohmann::json d = nlohmann::json::parse(dumpLine);
    for (const char* noise : {"label", "log", "events", "ads"}) d.erase(noise);
    return d;
  };
  nlohmann::json want = game(live.str()), got = game(replay.str());
  EXPECT_EQ(want["state"], "Result");
  EXPECT_EQ(want["levelNum"], 3);
  EXPECT_EQ(want["prefs"]["SoundEnable"], 1);
  EXPECT_GE(want["sounds"].size(), 5u) << want["sounds"];
  // The finger went to the session's own pixels: nothing may differ, not a winding's last
  // digit either.
  EXPECT_EQ(got, want) << nlohmann::json::diff(want, got).dump(1) << recording;
}

}  // namespace
