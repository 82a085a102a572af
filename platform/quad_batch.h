#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <vector>

#include "engine/core/device.h"
#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"

namespace platform {

struct BatchVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
  // A rectangle in pixels (from the pixel origin): the fragment keeps only the share of its
  // pixel inside it. None when x1 <= x0.
  float coverX0, coverY0, coverX1, coverY1;
};

inline BatchVertex MakeVertex(engine::Vec3 p, engine::Vec2 uv, engine::Color c) {
  return {p.x, p.y, p.z, uv.x, uv.y, c.r, c.g, c.b, c.a, 1, 1, 0, 0};
}
inline BatchVertex MakeVertex(engine::Vec3 p, engine::Vec2 uv, engine::Color c,
                              const engine::Rect& cover) {
  return {p.x,
          p.y,
          p.z,
          uv.x,
          uv.y,
          c.r,
          c.g,
          c.b,
          c.a,
          cover.x,
          cover.y,
          cover.x + cover.width,
          cover.y + cover.height};
}

// Triangles made once a frame and drawn later (maybe in several parts of the view), in runs
// of one texture each.
struct BatchRecording {
  struct Run {
    GLuint texture = 0;
    uint32_t first = 0, count = 0;  // vertices
  };
  std::vector<BatchVertex> vertices;
  std::vector<Run> runs;
  bool split = true;  // the next triangles start a run of their own

  void Clear() {
    vertices.clear();
    runs.clear();
    split = true;
  }
  // What follows belongs to another item: its runs are its own.
  void Split() { split = true; }
  // Later triangles use this texture.
  void SetTexture(GLuint texture) {
    if (split || runs.back().texture != texture)
      runs.push_back({texture, static_cast<uint32_t>(vertices.size()), 0});
    split = false;
  }
  void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c) {
    if (split) SetTexture(0);
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    runs.back().count += 3;
  }
  // Corners in order around the quad.
  void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c,
            const BatchVertex& d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
};

// Unlit, textured, vertex-coloured triangles collected on the CPU and drawn in as few calls
// as the texture changes allow: sprites, particles, lines and the UI.
class QuadBatch {
 public:
  QuadBatch();
  QuadBatch(const QuadBatch&) = delete;
  QuadBatch& operator=(const QuadBatch&) = delete;
  ~QuadBatch();

  bool ok() const { return program_ != 0; }
  // Starts a run of drawing with this transform (flushing what is pending).
  void Begin(const engine::Mat4& mvp);
  // Later triangles use this texture (flushing first when it changes).
  void SetTexture(GLuint texture);
  // Where pixel (0, 0) of the vertices' coverage rectangles lies in the framebuffer.
  void SetPixelOrigin(engine::Vec2 origin);
  void Triangle(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c);
  // Corners in order around the quad.
  void Quad(const BatchVertex& a, const BatchVertex& b, const BatchVertex& c, const BatchVertex& d);
  // Runs [firstRun, firstRun + runCount) of a recording.
  void Draw(const BatchRecording& r, size_t firstRun, size_t runCount);
  void Flush();
  int drawCalls() const { return drawCalls_; }
  int triangles() const { return triangles_; }
  void ResetStats() { drawCalls_ = triangles_ = 0; }

 private:
  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint uMvp_ = -1, uTex_ = -1, uPixelOrigin_ = -1;
  engine::Vec2 pixelOrigin_{0, 0};
  size_t capacity_ = 0;  // bytes
  std::vector<BatchVertex> vertices_;
  GLuint texture_ = 0;
  engine::Mat4 mvp_;
  int drawCalls_ = 0;
  int triangles_ = 0;
};

}  // namespace platform
