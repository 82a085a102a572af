#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <vector>

#include "platform/view_fit.h"

namespace platform {

// Where a frame is drawn: a colour and depth buffer (multisampled, or one sample a pixel),
// resolved into the window or into a plain buffer that can be read back.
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
  // With one sample a pixel: copies the colour drawn so far into a texture (a same-format
  // copy, cheap) and binds the target again for drawing. The texture; 0 when the target is
  // multisampled or the copy cannot be made.
  GLuint CopyColour();

 private:
  void Free();
  bool Present();
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  GLuint fbo_ = 0, color_ = 0;
  GLuint copyFbo_ = 0, copyTexture_ = 0;
  GLuint presentProgram_ = 0, presentVao_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace platform
