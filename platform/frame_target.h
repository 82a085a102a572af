#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <vector>

#include "platform/layer_plan.h"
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
  // Resolves and reads `r` back as RGBA rows, bottom row first; empty when the buffer to
  // read from cannot be had.
  std::vector<uint8_t> ReadPixels(PixelRect r);
  // Moves whenever the buffers are allocated anew (what they held is gone).
  uint64_t generation() const { return generation_; }

  // Pictures beside the target, with one sample a pixel only: `Scratch` for one use (the
  // edge smoothing's copy, the copy into the window), `PreEdge` and `Kept` kept between
  // frames by the renderer (the kept layer before and after its edges were smoothed).
  enum class Copy { Scratch, PreEdge, Kept, kCount };
  // Copies the colour drawn so far (all of it, or `box`) into a picture (a same-format copy,
  // cheap) and binds the target again for drawing. The picture's texture; 0 when the target
  // is multisampled or the copy cannot be made.
  GLuint CopyColour(Copy to = Copy::Scratch, const PixelBox* box = nullptr);
  // Copies `box` of one picture into another, or back into the target's colour.
  void CopyPicture(Copy from, Copy to, const PixelBox& box);
  void CopyBack(Copy from, const PixelBox& box);

 private:
  struct Picture {
    GLuint fbo = 0, texture = 0;
  };
  void Free();
  bool Present();
  // The plain buffer a multisampled picture resolves into and read-backs come from, made
  // on first use: most windows never need it.
  bool MakePlain();
  // The picture, allocated on first use; null when it cannot be.
  const Picture* Get(Copy c);
  // One same-format copy between framebuffers, the scissor off (it would cut it short).
  void Blit(GLuint from, GLuint to, const PixelBox& box);
  GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;
  GLuint fbo_ = 0, color_ = 0;
  Picture pictures_[static_cast<int>(Copy::kCount)];
  GLuint presentProgram_ = 0, presentVao_ = 0;
  int width_ = 0, height_ = 0, samples_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace platform
