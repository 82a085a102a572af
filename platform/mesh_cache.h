#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/gfx/mesh.h"

namespace platform {

// A mesh as the GPU holds it: one interleaved vertex buffer (position, normal, uv) and one
// index buffer with the sub-meshes one after another.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  size_t vertexBytes = 0, indexBytes = 0;  // allocated sizes
  uint64_t version = 0;
  bool uploaded = false;
  struct Range {
    size_t first = 0;  // index offset
    GLsizei count = 0;
  };
  std::vector<Range> subMeshes;
  std::weak_ptr<engine::Mesh> owner;
  int64_t lastUsed = 0;
};

// GPU copies of the engine's meshes. A mesh is uploaded on first sight and again in place
// (glBufferSubData) whenever its version moves; buffers are re-allocated only to grow.
// Copies of meshes that are gone, or were not drawn for a while, are freed.
class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  ~MeshCache();

  // The up-to-date GPU copy; null for a mesh without triangles.
  const GpuMesh* Get(const engine::MeshRef& mesh, int64_t frame);
  // Frees copies whose mesh is gone or unused since `frame - keepFrames`.
  void Collect(int64_t frame, int64_t keepFrames = 120);

  size_t size() const { return entries_.size(); }
  // Buffer (re)allocations and content uploads so far.
  uint64_t allocations() const { return allocations_; }
  uint64_t uploads() const { return uploads_; }

 private:
  void Upload(GpuMesh& g, const engine::Mesh& m);
  void FaceNormals(const engine::Mesh& m);
  static void Free(GpuMesh& g);

  std::unordered_map<const engine::Mesh*, GpuMesh> entries_;
  std::vector<float> vertexScratch_;
  std::vector<engine::Vec3> normalScratch_;
  std::vector<uint32_t> indexScratch_;
  uint64_t allocations_ = 0;
  uint64_t uploads_ = 0;
};

}  // namespace platform
