/*
 * Owns the off-screen colour and depth buffers a frame is drawn into, and moves the finished
 * colour to the window, to a plain buffer for reading back, or to side pictures. Resize has to
 * succeed before the rest is of use; the plain buffer, the pictures and the present program are
 * made when first needed. At one sample a pixel the window gets its picture through Present, a
 * copy and one triangle, with a blit as the fallback. The methods change the framebuffer binding
 * as they go, so the order of calls matters to whoever draws next.
 */
#include "platform/frame_target.h"

#include <algorithm>

#include "engine/log/launch_trace.h"
#include "engine/log/log.h"
#include "platform/gl_program.h"

namespace platform {

FrameTarget::~FrameTarget() {
  Free();
  // The program and its vertex array do not depend on the size, so Free leaves them and they last
  // as long as the target.
  if (presentProgram_) glDeleteProgram(presentProgram_);
  if (presentVao_) glDeleteVertexArrays(1, &presentVao_);
}

void FrameTarget::Free() {
  if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (msColor_) glDeleteRenderbuffers(1, &msColor_);
  if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  for (Picture& p : pictures_) {
    if (p.fbo) glDeleteFramebuffers(1, &p.fbo);
    if (p.texture) glDeleteTextures(1, &p.texture);
    p = Picture{};
  }
  msFbo_ = fbo_ = msColor_ = msDepth_ = color_ = 0;
  width_ = height_ = 0;
  // Tells holders of kept pictures that the contents are gone. Resize passes through here before
  // it allocates, so a first allocation moves it too.
  ++generation_;
}

bool FrameTarget::Resize(int width, int height, int samples) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Clamped before the comparison below: asking for 8 samples where the GPU allows 4 matches the
  // stored 4 and does not allocate again on each call.
  samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
  if (width == width_ && height == height_ && samples == samples_ && msFbo_) return true;
  Free();
  width_ = width, height_ = height, samples_ = samples;
  glGenRenderbuffers(1, &msColor_);
  glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &msDepth_);
  glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
  glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
  glGenFramebuffers(1, &msFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // A fresh allocation leaves the window's buffer bound, so Bind must follow before drawing.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!ok) {
    engine::Log::Error("Frame buffers of " + std::to_string(width) + "x" + std::to_string(height) +
                       " refused by the GPU");
    Free();
  }
  return ok;
}

// Needs the target's size from Resize. The buffer has colour alone, since depth is never resolved
// into it.
bool FrameTarget::MakePlain() {
  if (fbo_) return true;
  if (!msFbo_) return false;
  glGenRenderbuffers(1, &color_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width_, height_);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
  const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  if (!ok) {
    engine::Log::Error("The picture's read-back buffer was refused by the GPU");
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &color_);
    fbo_ = color_ = 0;
  }
  return ok;
}

void FrameTarget::Bind() {
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
}

namespace {
// Vertices 0, 1 and 2 land on (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// view with no vertex buffer.
const char* kPresentVertex = R"(
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
  gl_Position = vec4(corner, 0.0, 1.0);
}
)";
// Fetches the texel at the pixel's own coordinates, unfiltered, which fits because picture and
// viewport have the same size and origin.
const char* kPresentFragment = R"(
uniform sampler2D uPicture;
out vec4 outColor;
void main() { outColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";
}  // namespace

bool FrameTarget::Present() {
  if (!presentProgram_) {
    presentProgram_ = BuildProgram(kPresentVertex, kPresentFragment, "present");
    // A core profile draws nothing without a vertex array bound, even an empty one.
    glGenVertexArrays(1, &presentVao_);
  }
  const GLuint picture = presentProgram_ ? CopyColour() : 0;
  engine::LaunchTrace::Mark("present: picture copied");
  if (!picture) return false;
  // Bound after the copy, because CopyColour leaves the target bound.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glUseProgram(presentProgram_);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, picture);
  glUniform1i(glGetUniformLocation(presentProgram_, "uPicture"), 0);
  glBindVertexArray(presentVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  engine::LaunchTrace::Mark("present: drawn");
  return true;
}

void FrameTarget::Resolve(bool toWindow) {
  // Into the window, one sample a pixel: a copy within the GPU's own format, then one
  // triangle drawing it. A blit into the window converts formats on the slow path and,
  // the first time, builds shaders of its own: a good part of the first frame.
  if (toWindow && samples_ == 0 && Present()) return;
  // Makes `fbo_` before it is named as the blit's destination below.
  if (!toWindow && !MakePlain()) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toWindow ? 0 : fbo_);
  // Both rectangles are equal because a multisampled source cannot be scaled while it is resolved.
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

const FrameTarget::Picture* FrameTarget::Get(Copy c) {
  if (samples_ > 0 || !msFbo_) return nullptr;
  Picture& p = pictures_[static_cast<int>(c)];
  if (!p.fbo) {
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    // The default minifying filter expects mipmaps, and with level 0 alone the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenFramebuffers(1, &p.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, p.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, p.texture, 0);
    const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    if (!ok) {
      engine::Log::Error("A copy of the picture was refused by the GPU");
      glDeleteFramebuffers(1, &p.fbo);
      glDeleteTextures(1, &p.texture);
      p = Picture{};
      return nullptr;
    }
  }
  return &p;
}

void FrameTarget::Blit(GLuint from, GLuint to, const PixelBox& box) {
  // A box wholly outside the picture ends here with the bindings untouched.
  const PixelBox b = box.Clipped({0, 0, width_, height_});
  if (b.empty()) return;
  const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(b.x0, b.y0, b.x1, b.y1, b.x0, b.y0, b.x1, b.y1, GL_COLOR_BUFFER_BIT,
                    GL_NEAREST);
  // Puts the target back so that drawing can go on after a copy.
  glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

// With a box, the rest of the picture keeps what earlier copies left there. The texture belongs to
// the target and goes when Resize allocates anew.
GLuint FrameTarget::CopyColour(Copy to, const PixelBox* box) {
  const Picture* p = Get(to);
  if (!p) return 0;
  Blit(msFbo_, p->fbo, box ? *box : PixelBox{0, 0, width_, height_});
  return p->texture;
}

void FrameTarget::CopyPicture(Copy from, Copy to, const PixelBox& box) {
  // Both pointers lead into the fixed `pictures_` array, so the second Get cannot invalidate the
  // first.
  const Picture* a = Get(from);
  const Picture* b = Get(to);
  if (a && b) Blit(a->fbo, b->fbo, box);
}

void FrameTarget::CopyBack(Copy from, const PixelBox& box) {
  if (const Picture* a = Get(from)) Blit(a->fbo, msFbo_, box);
}

std::vector<uint8_t> FrameTarget::ReadPixels(PixelRect r) {
  if (!MakePlain()) return {};
  // Four bytes a pixel, so 10 x 10 takes 400; a negative side counts as zero and gives an empty
  // result.
  std::vector<uint8_t> px(static_cast<size_t>(std::max(r.width, 0)) * std::max(r.height, 0) * 4);
  Resolve(false);
  // Resolve ended with the window's buffer bound, so the plain one is chosen again for reading.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!px.empty()) glReadPixels(r.x, r.y, r.width, r.height, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return px;
}

}  // namespace platform
