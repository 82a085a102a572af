// One drawn frame of the busiest board (level 50) with every rope moving, offscreen on the
// machine's OpenGL (Mesa's software renderer in CI): the game's update, its drawing, the
// resolve into a plain buffer as a window pays it, and the GPU finished.
//
// The figure is processor time summed over every thread of the process (a software
// renderer draws on many), the `CPU` column; `Time` is the wall clock. Beside it, measured
// in the same run and interleaved frame by frame, stand the frames of a minimal program of
// our own at the same size and on the same kind of target (platform::FloorFrames): an
// empty frame (clear and resolve) and a frame of the same triangle count tiling the view
// once with a one-colour shader. `x_floor` is the game's processor time over the latter's.
// For comparison the same full-cover frame also runs on a target of one sample a pixel
// (`plain_floor_cpu_ms`) and straight into the window with no target (`window_floor_cpu_ms`).
// `drawn_anew` and `whole_frames` say how the game's frames were drawn: most of a frame is
// copied from the renderer's kept picture of what stood still, the rest drawn anew.
#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <sstream>
#include <string>

#include "app/scene/main_scene.h"
#include "app/shot/rope_mover.h"
#include "app/shot/scene_look.h"
#include "app/shot/shot.h"
#include "app/sim/sim_runner.h"
#include "engine/core/world.h"
#include "platform/floor_frames.h"
#include "platform/front_end.h"
#include "platform/renderer.h"

namespace {

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
double WallSeconds() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Processor and wall time of one call, in milliseconds.
struct Cost {
  double cpuMs = 0, wallMs = 0;
};
template <class Fn>
Cost Measure(Fn fn) {
  const double c0 = CpuSeconds(), w0 = WallSeconds();
  fn();
  return {(CpuSeconds() - c0) * 1e3, (WallSeconds() - w0) * 1e3};
}

void BM_DrawFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  platform::FrontEndOptions fo;
  fo.antiAliasing = static_cast<platform::AntiAliasing>(state.range(2));
  fo.offscreen = true;
  fo.width = width;
  fo.height = height;
  fo.vsync = false;
  fo.sound = false;
  std::string why;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(fo, &why);
  if (!fe) {
    state.SkipWithError(("no offscreen OpenGL: " + why).c_str());
    return;
  }
  // The floor on the game's own target, and on a plain one (one sample a pixel).
  std::unique_ptr<platform::FloorFrames> floor =
      platform::FloorFrames::Open(width, height, fe->targetSamples(), &why);
  std::unique_ptr<platform::FloorFrames> plain =
      floor ? platform::FloorFrames::Open(width, height, 0, &why) : nullptr;
  std::unique_ptr<platform::FloorFrames> window =
      plain ? platform::FloorFrames::Open(width, height, platform::FloorFrames::kWindow, &why)
            : nullptr;
  if (!floor || !plain || !window) {
    state.SkipWithError(why.c_str());
    return;
  }

  sim::RunOptions options;
  options.onWorld = [&](engine::World& world) {
    fe->Attach(world);
    fe->SetDrawing(false);  // the script's settling frames are not drawn
  };
  options.onEnd = [&](engine::World& world, const app::MainScene&) {
    fe->SetDrawing(true);
    fe->SetMeasureGpu(true);
    app::ApplySceneLook(world, fe->renderer());
    shot::RopeMover mover;
    mover.Begin();
    int frame = 0;
    auto gameFrame = [&] {
      mover.Step(frame++);
      fe->Frame(1.0f / 60.0f);
    };
    for (int i = 0; i < 3; ++i) gameFrame();  // first uploads and shader warm-up
    const int triangles = fe->renderer().stats().triangles;
    floor->Cover(triangles);
    floor->Empty();
    plain->Cover(triangles);
    window->Cover(triangles);

    Cost game, cover, empty, plainCover, windowCover;
    double drawnAnew = 0, whole = 0;
    for (auto _ : state) {
      const Cost g = Measure(gameFrame);
      game.cpuMs += g.cpuMs;
      const platform::DrawStats& st = fe->renderer().stats();
      drawnAnew += static_cast<double>(st.pixelsDrawn) / (width * height);
      whole += st.way != platform::DrawStats::Way::Parts;
      state.PauseTiming();
      const Cost c = Measure([&] { floor->Cover(triangles); });
      const Cost e = Measure([&] { floor->Empty(); });
      plainCover.cpuMs += Measure([&] { plain->Cover(triangles); }).cpuMs;
      windowCover.cpuMs += Measure([&] { window->Cover(triangles); }).cpuMs;
      cover.cpuMs += c.cpuMs, cover.wallMs += c.wallMs;
      empty.cpuMs += e.cpuMs, empty.wallMs += e.wallMs;
      state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["triangles"] = triangles;
    state.counters["cpu_ms"] = game.cpuMs / n;
    state.counters["x_floor"] = cover.cpuMs > 0 ? game.cpuMs / cover.cpuMs : 0;
    state.counters["floor_cpu_ms"] = cover.cpuMs / n;
    state.counters["floor_wall_ms"] = cover.wallMs / n;
    state.counters["empty_cpu_ms"] = empty.cpuMs / n;
    state.counters["plain_floor_cpu_ms"] = plainCover.cpuMs / n;
    state.counters["window_floor_cpu_ms"] = windowCover.cpuMs / n;
    state.counters["samples"] = fe->targetSamples();
    // How the frames were drawn: the share of the view's pixels drawn anew (the rest copied
    // from the kept picture), and the share of frames drawn whole (a kept picture drawn anew
    // counts as whole).
    state.counters["drawn_anew"] = drawnAnew / n;
    state.counters["whole_frames"] = whole / n;
    fe->Detach();
  };
  std::ostringstream dumps, fault;
  if (sim::Run(shot::LevelScript(50), options, dumps, fault) != 0) {
    fe->Detach(/*worldGone=*/true);
    state.SkipWithError(fault.str().c_str());
  }
}
// aa: 0 the game's edge smoothing, 1 four-sample multisampling (what the game drew with
// before), 2 none.
BENCHMARK(BM_DrawFrame)
    ->ArgNames({"w", "h", "aa"})
    ->ArgsProduct({{540}, {960}, {0, 1, 2}})
    ->ArgsProduct({{1080}, {1920}, {0, 1, 2}})
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
