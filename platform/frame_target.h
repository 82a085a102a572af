#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <vector>

#include "platform/view_fit.h"

namespace platform {

// Where a frame is drawn: a multisampled colour and depth buffer, resolved into the window
// or into a plain buffer that can be read back.
class FrameTarget {
 public:
  FrameTarget() = default;
  FrameTarget(const FrameTarget&) = delete;
  FrameTarget& operator=(const FrameTarget&) = delete;
  ~FrameTarget();

  // (Re)allocates for this size when it changed; false when the GPU refuses the buffers.
  bool Resize(int width, int height, int samples = 4);
  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

  // Binds the multisampled buffer for drawing.
  void Bind();
  // Resolves into the window's framebuffer, or into the plain buffer.
  void Resolve(bool toWindow);
  // Resolves and reads `r` back as RGBA rows, bottom row first.
  std::vector<uint8_t> ReadPixels(PixelRect r);

 private:
  void Free();
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  GLuint fbo_ = 0, color_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace platform
