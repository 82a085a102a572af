// A touchscreen session through the front end's own event path (SDL finger events on SDL's
// offscreen driver), recorded as the window records it, then replayed by the simulator: the
// first finger is the player's pointer in both, a second one is nobody's, and the replay
// ends where the session did.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/play/session_recorder.h"
#include "app/scene/game_services.h"
#include "app/scene/main_scene.h"
#include "app/sim/sim_dump.h"
#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "game/game_play.h"
#include "platform/front_end.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

#if defined(__SANITIZE_ADDRESS__)
// As in render_test.cpp: Mesa's own end-of-process allocations are not ours to report.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

namespace fs = std::filesystem;
constexpr int kWidth = 270, kHeight = 480;

void Finger(Uint32 type, SDL_FingerID id, engine::Vec2 view) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = 1;
  e.tfinger.fingerId = id;
  // The window is all view here (9:16); view pixels count from the bottom.
  e.tfinger.x = view.x / kWidth;
  e.tfinger.y = 1.0f - view.y / kHeight;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

engine::Vec3 Knob(size_t hole) {
  return GamePlay::Instance->Stage->Holes.at(hole)->Rope->transform()->position();
}

nlohmann::json Game(nlohmann::json d) {
  // What the window does not collect (sounds stay queued without a sound device).
  for (const char* noise : {"label", "log", "events", "ads", "sounds"}) d.erase(noise);
  return d;
}

TEST(TouchRecording, TheFirstFingerPlaysAndIsRecordedAndTheReplayEndsWhereThePlayDid) {
  std::string tmpl = (fs::temp_directory_path() / "windlass-touch-XXXXXX").string();
  const std::string dir = ::mkdtemp(tmpl.data());
  const std::string path = dir + "/session.json";

  platform::FrontEndOptions o;
  o.offscreen = true;
  o.width = kWidth;
  o.height = kHeight;
  o.sound = false;
  std::string error;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(o, &error);
  if (!fe) GTEST_SKIP() << "no OpenGL context could be created: " << error;
  fe->SetDrawing(false);

  nlohmann::json live;
  engine::Vec3 start0, start1, end0, end1;
  {
    engine::World world;
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    engine::Prefs::Store().SetInt("LevelNum", 2);  // two ropes, no guide
    fe->Attach(world);
    app::SessionRecorder recorder;
    ASSERT_TRUE(recorder.Begin(world, path, &error)) << error;
    app::SetUpServices({});
    const app::MainScene scene = app::BuildMainScene();
    // As the window hands its pointer events over (app/cmd_play.cpp).
    fe->onPointer = [&](const platform::PointerEvent& e) {
      using K = platform::PointerEvent::Kind;
      if (e.kind == K::Down) recorder.Down(e.position, scene.camera, e.pointerId);
      if (e.kind == K::Move) recorder.Move(e.position, scene.camera, e.pointerId);
      if (e.kind == K::Up) recorder.Up(e.position, scene.camera, e.pointerId);
    };
    auto frames = [&](int n) {
      for (int i = 0; i < n; ++i) {
        fe->PumpEvents();
        fe->Frame(app::SessionRecorder::kDt);
      }
    };
    auto view = [&](engine::Vec3 board) {
      const engine::Vec3 s = scene.camera->WorldToScreenPoint(board);
      return engine::Vec2{s.x, s.y};
    };
    frames(30);
    ASSERT_TRUE(GamePlay::Instance && GamePlay::Instance->Stage);
    start0 = Knob(0);
    start1 = Knob(1);
    Finger(SDL_FINGERDOWN, 7, view(start0));
    frames(1);
    for (int i = 1; i <= 24; ++i) {
      const engine::Vec3 to = start0 + engine::Vec3{0.05f * i, 0.12f * i, 0};
      Finger(SDL_FINGERMOTION, 7, view(to));
      if (i % 3 == 0) continue;                             // two moves in this frame
      if (i == 8) Finger(SDL_FINGERDOWN, 8, view(start1));  // a second finger joins
      if (i == 10) Finger(SDL_FINGERMOTION, 8, view(start1 + engine::Vec3{0, 1.5f, 0}));
      if (i == 12) Finger(SDL_FINGERUP, 8, view(start1 + engine::Vec3{0, 1.5f, 0}));
      frames(1);
    }
    Finger(SDL_FINGERUP, 7, view(start0 + engine::Vec3{1.2f, 2.88f, 0}));
    frames(60);
    end0 = Knob(0);
    end1 = Knob(1);
    live = Game(sim::BuildDump({"end", {}, {}}));
    ASSERT_TRUE(recorder.Finish(&error)) << error;
    fe->Detach();
  }
  // The first finger dragged its rope; the second one moved nothing.
  EXPECT_GT((end0 - start0).Length(), 2.0f);
  EXPECT_EQ(end1, start1);

  const auto script = sim::LoadScript(path, &error);
  ASSERT_TRUE(script) << error;
  std::ostringstream out, faults;
  ASSERT_EQ(sim::Run(*script, {}, out, faults), 0) << faults.str();
  fs::remove_all(dir);
  std::istringstream lines(out.str());
  std::string line, last;
  while (std::getline(lines, line)) last = line;
  const nlohmann::json replay = Game(nlohmann::json::parse(last));
  EXPECT_EQ(replay, live) << nlohmann::json::diff(live, replay).dump(1);
}

}  // namespace
