#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_edges.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "platform/view_fit.h"

namespace platform {

// Anti-aliasing by the geometry's own edges, on a picture drawn with one sample a pixel.
// Every edge of an opaque mesh where the picture can change colour (a hard edge, or the
// outline of a round surface as the eye sees it now) is drawn as a one-pixel line over
// the finished scene. For each pixel the line passes, the shader knows where the edge
// crosses it, so it counts how many of 16 points on a 4 x 4 grid in the pixel lie on the far
// side, and mixes that share of the neighbour across the edge (read from a copy of the
// picture) into the pixel. That is 16x supersampling's answer for a lone straight edge, at
// the cost of the edge pixels only.
// Lines are depth-tested against the scene, so hidden edges leave the picture alone.
class EdgePass {
 public:
  EdgePass();
  EdgePass(const EdgePass&) = delete;
  EdgePass& operator=(const EdgePass&) = delete;
  ~EdgePass();

  bool ok() const { return program_ != 0; }

  // A run of the frame's lines (vertex indices, two a line).
  struct Range {
    uint32_t first = 0, count = 0;
  };

  // Starts a frame's list of edges, seen from `eye` (world space).
  void Begin(engine::Vec3 eye, int64_t frame);
  // Adds the mesh's edges, placed by `model`; a mesh is found again by its version. The
  // lines it added.
  Range Add(const engine::MeshRef& mesh, const engine::Mat4& model);
  // Draws these runs of the frame's lines into the bound framebuffer (its depth buffer the
  // scene's) over `view`, reading the picture from `colour`, a copy of the bound colour
  // buffer. Runs that follow each other are drawn as one.
  void Draw(GLuint colour, const engine::Mat4& viewProj, PixelRect view,
            const std::vector<Range>& runs);
  // Forgets meshes gone or not drawn for a while.
  void Collect(int64_t frame, int64_t keepFrames = 120);

  size_t lineCount() const { return vertices_.size() / 2; }

 private:
  struct Vertex {
    engine::Vec3 at, other;  // world space; both ends of the line at each of its vertices
    // For a crease seen on both sides, each face's corner across the edge from it (how far
    // the face reaches); otherwise `at`, as if the faces ended at the edge.
    engine::Vec3 face1, face2;
  };
  struct Cached {
    std::weak_ptr<engine::Mesh> owner;
    uint64_t version = 0;
    bool built = false;
    int64_t lastUsed = 0;
    engine::MeshEdges edges;
  };
  void Line(engine::Vec3 a, engine::Vec3 b);
  void Line(engine::Vec3 a, engine::Vec3 b, engine::Vec3 face1, engine::Vec3 face2);

  GLuint program_ = 0, vao_ = 0, vbo_ = 0;
  GLint uViewProj_ = -1, uEye_ = -1, uView_ = -1, uColour_ = -1;
  size_t capacity_ = 0;    // bytes
  bool uploaded_ = false;  // this frame's lines are in the buffer
  std::vector<Vertex> vertices_;
  std::unordered_map<const engine::Mesh*, Cached> cache_;
  engine::MeshEdgeScratch scratch_;
  engine::Vec3 eye_;
  int64_t frame_ = 0;
};

}  // namespace platform
