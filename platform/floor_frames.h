#pragma once
#include <memory>
#include <string>

struct SDL_Window;

namespace platform {

class FrameTarget;

// The frames of a minimal program of our own, the floor a drawn frame of the game is
// measured against: its own hidden window and context of the given size, drawing into a
// frame target like the game's (the same samples) and resolving it into the window as the
// game does. Each frame ends with glFinish, so its time is all the work it caused. Touches
// only its own context and hands back the one that was current after every frame.
class FloorFrames {
 public:
  // `samples` as FrameTarget takes them; kWindow draws straight into the window's own
  // colour and depth buffers, with no target at all. Null with a reason when no window,
  // context or buffers can be had.
  static constexpr int kWindow = -1;
  static std::unique_ptr<FloorFrames> Open(int width, int height, int samples, std::string* error);
  ~FloorFrames();

  // Clears colour and depth, nothing drawn.
  void Empty();
  // Clears, then `triangles` triangles that tile the whole view once, with depth test and
  // a shader that writes one colour.
  void Cover(int triangles);

 private:
  FloorFrames() = default;
  void Build(int triangles);
  void Bind();
  void Finish();
  SDL_Window* window_ = nullptr;
  std::unique_ptr<FrameTarget> target_;
  void* context_ = nullptr;
  int width_ = 0, height_ = 0;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0;
  int triangles_ = 0;
};

}  // namespace platform
