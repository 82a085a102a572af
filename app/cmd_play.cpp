#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "analytics/sdk/game_analytics.h"
#include "app/command.h"
#include "app/play/session_recorder.h"
#include "app/scene/game_keys.h"
#include "app/scene/game_services.h"
#include "app/scene/main_scene.h"
#include "app/shot/scene_look.h"
#include "app/sim/sim_dump.h"
#include "app/size_arg.h"
#include "engine/audio/audio.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/log/launch_trace.h"
#include "engine/log/log.h"
#include "engine/prefs/pref_store.h"
#include "platform/front_end.h"
#include "platform/renderer.h"
#include "platform/text_cache.h"
#include "platform/text_sizing.h"

namespace {

struct PlayArgs {
  bool fps = false;
  std::string record;
  std::string dump;
  std::string prefs;
  std::string size = "540x960";
  int quitAfter = 0;
} g_args;

int RunPlay() {
  platform::FrontEndOptions fo;
  if (!app::ParseSize(g_args.size, &fo.width, &fo.height)) {
    std::cerr << "windlass: --size wants WIDTHxHEIGHT (1..8192), not " << g_args.size << "\n";
    return app::kExitUsage;
  }
  fo.showFps = g_args.fps;
  engine::World world;
  // The scene is laid out for the size asked for; the front end sets the window's own
  // once it is attached, before the first frame.
  world.device().SetScreen(fo.width, fo.height);
  app::SessionRecorder recorder;
  const bool recording = !g_args.record.empty();
  std::unique_ptr<platform::FrontEnd> fe;
  std::optional<app::MainScene> built;
  std::string error;
  // The view the window's first frame is drawn in, once the window is open, and the texts
  // of that frame, prepared for it on the scene thread.
  std::optional<platform::PixelRect> firstView;
  platform::TextCache firstTexts;
  // The preference store, the services and the scene. A recording starts after the
  // preferences, stepping the window's period, and takes the services' remote settings.
  auto prepare = [&] {
    engine::LaunchTrace::Mark("prepare: begin");
    platform::TextCache::StartFonts();
    engine::LaunchTrace::Mark("prepare: fontconfig started");
    const std::string prefsPath =
        g_args.prefs.empty() ? engine::PrefStore::DefaultPath() : g_args.prefs;
    engine::Prefs::Use(engine::PrefStore::Open(prefsPath.empty() ? ":memory:" : prefsPath));
    // The stored sound setting decides from the first frame (off unless the player turned
    // it on); the sound button keeps it in step afterwards.
    engine::Audio::SetMasterVolume(engine::Prefs::Store().GetInt("SoundEnable", 0) != 0 ? 1.0f
                                                                                        : 0.0f);
    engine::LaunchTrace::Mark("prepare: preferences open");
    if (recording) {
      // One step of the display's period a frame, as the replay steps: a slow frame then
      // slows the game rather than making the replay's frames differ from the session's.
      fe->SetFixedStep(fe->refreshPeriod());
      if (!recorder.Begin(world, g_args.record, &error, fe->refreshPeriod())) return;
    }
    // Test ads, the analytics file in the user's data folder, the shipped remote settings.
    app::SetUpServices(app::DesktopServiceOptions());
    engine::LaunchTrace::Mark("prepare: services set up");
    const sdk::GameAnalytics& analytics = sdk::GameAnalytics::Get();
    if (recording && analytics.remoteSource())
      recorder.Remote(*analytics.remoteSource(), analytics.remoteDelay());
    built = app::BuildMainScene();
    engine::LaunchTrace::Mark("prepare: scene built");
    if (built && firstView) {
      // The first frame's texts, drawn here at the sizes that frame lays them out at (the
      // window's view, which the front end sets on attaching; a window the desktop shrank
      // differs from the size asked for). They need no OpenGL, only the fonts; the main
      // thread uses neither SDL_ttf nor fontconfig until it has joined this thread, and the
      // join hands the fonts over with the texts.
      world.device().SetScreen(firstView->width, firstView->height);
      platform::PrepareCanvasTexts(world, firstTexts);
      engine::LaunchTrace::Mark("prepare: first texts drawn");
    }
  };
  // Opening the window and its OpenGL context is a good part of start-up spent waiting on
  // the display and the driver. Nothing of the game needs either before it is drawn, so a
  // player's game is prepared meanwhile on a second thread (files read, pictures decoded,
  // the board built, fontconfig's configuration read for the first text) and goes to the
  // front end once both are done. It starts once the window is open, while the context is
  // made and the shaders built: started with the window, it slowed the window (the driver's
  // libraries loading while the thread maps and faults in memory) by more than it saved.
  // A recording needs the window's period first.
  std::thread builder;
  if (!recording)
    fo.windowOpen = [&](platform::PixelRect view) {
      firstView = view;
      builder = std::thread(prepare);
    };
  std::string why;
  fe = platform::FrontEnd::Open(fo, &why);
  if (builder.joinable()) builder.join();
  engine::LaunchTrace::Mark("main: scene thread joined");
  if (!fe) {
    std::cerr << "windlass: " << why << "\n";
    return app::kExitNoOutput;
  }
  fe->Attach(world);
  if (recording) prepare();
  fe->renderer().texts().Take(firstTexts);
  if (!built) {
    fe->Detach();
    std::cerr << "windlass: " << error << "\n";
    return app::kExitNoOutput;
  }
  const app::MainScene& scene = *built;
  app::ApplySceneLook(world, fe->renderer());
  engine::LaunchTrace::Mark("main: scene look applied");
  // The overlay's draw time then includes the GPU's work, not just handing it over.
  if (g_args.fps) fe->SetMeasureGpu(true);

  if (recording) {
    fe->onPointer = [&](const platform::PointerEvent& e) {
      using K = platform::PointerEvent::Kind;
      if (e.kind == K::Down) recorder.Down(e.position, scene.camera, e.pointerId);
      if (e.kind == K::Move) recorder.Move(e.position, scene.camera, e.pointerId);
      if (e.kind == K::Up) recorder.Up(e.position, scene.camera, e.pointerId);
    };
  }
  // Esc toggles the pause popup, F9 loses the board (app/scene/game_keys.h); a recording
  // takes each before the game sees it.
  for (engine::Key key : {engine::Key::Escape, engine::Key::F9})
    fe->OnKey(key, [&, key] {
      if (recording) recorder.Key(key);
      app::HandleGameKey(key);
    });
  // A player who switches away or minimises comes back to a paused board.
  fe->onBackground = [&] {
    if (recording) recorder.Background();
    app::PauseForBackground();
  };

  fe->Run(g_args.quitAfter);
  engine::LaunchTrace::Mark("main: run over");
  engine::LaunchTrace::Flush();
  fe->Detach();

  // The game as it stands when the window closes, in the simulator's dump form: a replay
  // of the recording must end with the same line.
  if (!g_args.dump.empty()) {
    std::ofstream out(g_args.dump, std::ios::trunc);
    out << engine::JsonText(sim::BuildDump({"end", {}, {}})) << "\n";
    if (!out.flush()) {
      std::cerr << "windlass: cannot write " << g_args.dump << "\n";
      return app::kExitNoOutput;
    }
  }

  if (recording) {
    std::string error;
    if (!recorder.Finish(&error)) {
      std::cerr << "windlass: " << error << "\n";
      return app::kExitNoOutput;
    }
    std::cout << "recorded the session to " << g_args.record << "\n";
  }
  return 0;
}

}  // namespace

app::Command app::PlayCommand() {
  return {
      "",
      "Play the game in a window",
      [](CLI::App& cmd) {
        cmd.add_flag("--fps", g_args.fps, "Show the frame-time overlay");
        cmd.add_option("--record", g_args.record,
                       "Write the session's pointer events and clicks as a `windlass sim` script");
        cmd.add_option("--dump", g_args.dump,
                       "When the window closes, write the game's state as `windlass sim` dumps it");
        cmd.add_option("--prefs", g_args.prefs,
                       "Preference store file (default: prefs.db in the user's data folder)");
        cmd.add_option("--size", g_args.size, "Window size, WIDTHxHEIGHT (default 540x960)");
        cmd.add_option("--frames", g_args.quitAfter, "Quit after this many frames (checks, timing)")
            ->check(app::CountRange(0));
      },
      RunPlay,
      /*quietLog=*/true,
  };
}
