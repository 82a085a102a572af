#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/vec.h"

namespace engine {

// Geometry the front end draws. Triangle lists are grouped in sub-meshes, one per material.
class Mesh {
 public:
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::vector<uint32_t>> subMeshes;  // triangle indices, three per triangle

  // Empties every list but keeps their capacity (meshes rebuilt each frame allocate once).
  void Clear() {
    vertices.clear();
    normals.clear();
    uv.clear();
    for (auto& s : subMeshes) s.clear();
  }
  // Counts every content change; the front end re-uploads when it moves.
  uint64_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  uint64_t version_ = 0;
};

using MeshRef = std::shared_ptr<Mesh>;

}  // namespace engine
