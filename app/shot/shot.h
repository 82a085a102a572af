#pragma once
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "app/sim/sim_script.h"
#include "platform/front_end.h"

// Pictures of the game drawn offscreen (SDL's offscreen video driver: OpenGL on Mesa without
// a display) after a simulator script has run; what `windlass shot` and the level tools use.
namespace shot {

struct Request {
  sim::Script script;     // board, prefs, clock and steps played before the picture
  std::string prefsPath;  // empty: a fresh store in memory
  int width = 1080;       // picture size in pixels
  int height = 1920;
  std::string out;  // PNG path; empty: no picture is written
  // Frames stepped and drawn after the script, timed (update and drawing apart); 0 draws
  // one frame for the picture.
  int frames = 0;
  // While the timed frames run, every rope's knob circles around where it stood, so every
  // tube is rebuilt and uploaded each frame.
  bool moveRopes = false;
  platform::AntiAliasing antiAliasing = platform::AntiAliasing::Edges;
};

struct Timing {
  int frames = 0;
  double updateMs = 0;  // averages per frame
  double drawMs = 0;
  double frameMs = 0;
  uint64_t meshAllocations = 0;  // GPU buffer (re)allocations during the timed frames
  uint64_t meshUploads = 0;      // mesh uploads during the timed frames
};

// A script that opens level `level` (stored "LevelNum") and lets the board settle.
sim::Script LevelScript(int level);

// Runs the request. 0 when the picture (if asked for) was written; 2 when a script step
// failed, 3 when no OpenGL context could be had or the PNG could not be written, with one
// line in `err`. `timing` (may be null) gets the figures of the timed frames.
int Render(const Request& request, Timing* timing, std::ostream& err);

// The same, handing back the picture (RGBA rows from the bottom) instead of writing it.
int RenderPixels(const Request& request, std::vector<uint8_t>* rgba, int* width, int* height,
                 std::ostream& err);

}  // namespace shot
