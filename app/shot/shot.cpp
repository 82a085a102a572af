/*
 * Plays a simulator script with drawing off, then draws its final scene offscreen and reads the
 * pixels back. Run does this through two callbacks of sim::Run: onWorld attaches the front end and
 * onEnd draws, measures and detaches. Render and RenderPixels differ just in what they do with the
 * resulting Outcome.
 */
#include "app/shot/shot.h"
#include "app/shot/rope_mover.h"
#include "app/shot/scene_look.h"

#include <memory>
#include <sstream>
#include <vector>

#include "app/scene/main_scene.h"
#include "app/sim/sim_runner.h"
#include "engine/core/world.h"
#include "platform/front_end.h"
#include "platform/png_writer.h"
#include "platform/renderer.h"

namespace shot {

namespace {

struct Outcome {
  std::vector<uint8_t> rgba;
  int width = 0, height = 0;
  Timing timing;
};

// Fills `outcome`, which must not be null, from inside onEnd, while the world still exists. A
// non-zero result means it should not be used.
int Run(const Request& request, Outcome* outcome, std::ostream& err) {
  platform::FrontEndOptions fo;
  fo.offscreen = true;
  fo.width = request.width;
  fo.height = request.height;
  fo.vsync = false;
  fo.sound = false;
  fo.antiAliasing = request.antiAliasing;
  std::string why;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(fo, &why);
  if (!fe) {
    err << "cannot render offscreen: " << why << "\n";
    return 3;
  }
  sim::RunOptions options;
  options.prefsPath = request.prefsPath;
  options.onWorld = [&](engine::World& world) {
    fe->Attach(world);
    // The script's frames are stepped, not drawn: only the picture's frames cost drawing.
    fe->SetDrawing(false);
  };
  options.onEnd = [&](engine::World& world, const app::MainScene&) {
    fe->SetDrawing(true);
    app::ApplySceneLook(world, fe->renderer());
    const float dt = request.script.dt;
    // The plain case draws one frame and leaves the timing at zero.
    if (request.frames <= 0) {
      fe->Frame(dt);
    } else {
      RopeMover mover;
      if (request.moveRopes) mover.Begin();
      fe->SetMeasureGpu(true);
      const platform::MeshCache& meshes = fe->renderer().meshes();
      // One frame first, so the timed frames do not count the first uploads.
      if (request.moveRopes) mover.Step(0);
      fe->Frame(dt);
      // Read after the warm-up frame, so the differences below cover the timed frames alone.
      const uint64_t alloc0 = meshes.allocations(), up0 = meshes.uploads();
      Timing& t = outcome->timing;
      // Starts at 1 because the warm-up frame used position 0, so the ropes move on without a
      // repeat.
      for (int i = 1; i <= request.frames; ++i) {
        if (request.moveRopes) mover.Step(i);
        fe->Frame(dt);
        t.updateMs += fe->lastTiming().updateMs;
        t.drawMs += fe->lastTiming().drawMs;
      }
      t.frames = request.frames;
      // Turns the sums into averages; this branch has at least one frame, so the division is
      // defined.
      t.updateMs /= request.frames;
      t.drawMs /= request.frames;
      t.frameMs = t.updateMs + t.drawMs;
      t.meshAllocations = meshes.allocations() - alloc0;
      t.meshUploads = meshes.uploads() - up0;
    }
    // The picture is read before detaching and shows the last frame drawn.
    outcome->rgba = fe->ReadView(&outcome->width, &outcome->height);
    fe->Detach();
  };
  std::ostringstream dumps, fault;
  const int status = sim::Run(request.script, options, dumps, fault);
  if (status != 0) {
    // onEnd's ordinary detach cannot be relied on after a failure, and the world is gone by now.
    fe->Detach(/*worldGone=*/true);
    err << fault.str();
    return status;
  }
  return 0;
}

}  // namespace

// For level 30 the text reads {"prefs": {"LevelNum": 30}, "steps": [{"frames": 30}]}.
sim::Script LevelScript(int level) {
  // Through the script reader, so the defaults are exactly those of a script file.
  const std::string text =
      R"({"prefs": {"LevelNum": )" + std::to_string(level) + R"(}, "steps": [{"frames": 30}]})";
  return *sim::ParseScript(text, nullptr);
}

int Render(const Request& request, Timing* timing, std::ostream& err) {
  Outcome o;
  const int status = Run(request, &o, err);
  if (status != 0) return status;
  // Copied before the file is written, so the caller has the figures even if writing fails.
  if (timing) *timing = o.timing;
  if (!request.out.empty() && !platform::WritePng(request.out, o.rgba, o.width, o.height)) {
    err << "cannot write " << request.out << "\n";
    return 3;
  }
  return 0;
}

// Ignores request.out. The three results may be null, and they are left untouched on failure.
int RenderPixels(const Request& request, std::vector<uint8_t>* rgba, int* width, int* height,
                 std::ostream& err) {
  Outcome o;
  const int status = Run(request, &o, err);
  if (status != 0) return status;
  if (rgba) *rgba = std::move(o.rgba);
  if (width) *width = o.width;
  if (height) *height = o.height;
  return 0;
}

}  // namespace shot
