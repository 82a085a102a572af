// A minimal program of our own: SDL2 and OpenGL, a window and a context, one frame cleared,
// drawn and finished, then "first frame" on stdout. bench_startup_bench launches it beside
// the game to measure the floor of a first frame on this machine. Not a benchmark itself.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/log/launch_trace.h"
#include "platform/floor_frames.h"

int main() {
  std::string why;
  std::unique_ptr<platform::FloorFrames> f =
      platform::FloorFrames::Open(540, 960, platform::FloorFrames::kWindow, &why);
  if (!f) {
    std::fprintf(stderr, "first_frame_floor: %s\n", why.c_str());
    return 1;
  }
  f->Cover(2);
  std::printf("first frame\n");
  std::fflush(stdout);
  engine::LaunchTrace::Flush();
  return 0;
}
