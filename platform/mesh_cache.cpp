/*
 * Keeps vertex and index buffers on the GPU for engine meshes, found by mesh address. A lookup
 * creates the GL objects at first need and refills them when the mesh's version has moved, packing
 * the data through scratch vectors that are reused from mesh to mesh. A separate sweep frees
 * copies that are no longer wanted. All of it, the destructor included, needs the GL context
 * current.
 */
#include "platform/mesh_cache.h"

namespace platform {

namespace {
// The attribute offsets in Get and the packing in Upload both follow this layout, and the mesh
// shader reads it at locations 0, 1 and 2; change them together.
constexpr int kFloatsPerVertex = 8;  // position 3, normal 3, uv 2
}

MeshCache::~MeshCache() {
  for (auto& [_, g] : entries_) Free(g);
}

// Resetting the whole struct zeroes the names and the allocated sizes, so freeing twice does
// nothing and stale sizes cannot pass for real storage.
void MeshCache::Free(GpuMesh& g) {
  if (g.vao) glDeleteVertexArrays(1, &g.vao);
  if (g.vbo) glDeleteBuffers(1, &g.vbo);
  if (g.ebo) glDeleteBuffers(1, &g.ebo);
  g = GpuMesh{};
}

// The pointer returned leads into the map entry and holds until Collect erases that entry, so it
// should not be kept across a sweep.
const GpuMesh* MeshCache::Get(const engine::MeshRef& mesh, int64_t frame) {
  if (!mesh || mesh->vertices.empty()) return nullptr;
  GpuMesh& g = entries_[mesh.get()];
  // Same address, different mesh (the old one was freed): start over with its buffers.
  if (g.uploaded && g.owner.lock() != mesh) g.uploaded = false;
  // A weak pointer: the cache does not keep a mesh alive, and Collect can tell when it has gone.
  g.owner = mesh;
  g.lastUsed = frame;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ebo);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // The vertex array object records this binding, so it is made while the object is bound.
    // Upload relies on it and binds the vertex array alone before writing indices.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
    // 8 floats make 32 bytes a vertex, with the normal at byte 12 and the uv at byte 24.
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
  }
  if (!g.uploaded || g.version != mesh->version()) Upload(g, *mesh);
  return g.subMeshes.empty() ? nullptr : &g;
}

// Lighting needs a normal at every vertex: a mesh that brings none gets the area-weighted
// average of the faces around each vertex (unnormalised; the shader normalises).
void MeshCache::FaceNormals(const engine::Mesh& m) {
  const size_t n = m.vertices.size();
  // A vertex that no valid triangle uses keeps a zero normal, for which the shader's Light puts in
  // (0, 0, 1).
  normalScratch_.assign(n, engine::Vec3{});
  for (const auto& sub : m.subMeshes) {
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const uint32_t a = sub[t], b = sub[t + 1], c = sub[t + 2];
      if (a >= n || b >= n || c >= n) continue;
      // The cross product is as long as twice the triangle's area, so plain adding does the
      // weighting: a right triangle with legs 2 and 3 adds a vector of length 6.
      const engine::Vec3 f =
          engine::Vec3::Cross(m.vertices[b] - m.vertices[a], m.vertices[c] - m.vertices[a]);
      normalScratch_[a] = normalScratch_[a] + f;
      normalScratch_[b] = normalScratch_[b] + f;
      normalScratch_[c] = normalScratch_[c] + f;
    }
  }
}

void MeshCache::Upload(GpuMesh& g, const engine::Mesh& m) {
  const size_t n = m.vertices.size();
  // Normals are taken all or none: a list shorter than the vertices is ignored and every normal is
  // worked out from the faces. Missing uvs are filled in one by one instead.
  const bool ownNormals = m.normals.size() >= n;
  if (!ownNormals) FaceNormals(m);
  vertexScratch_.resize(n * kFloatsPerVertex);
  for (size_t i = 0; i < n; ++i) {
    float* v = &vertexScratch_[i * kFloatsPerVertex];
    const engine::Vec3 p = m.vertices[i];
    const engine::Vec3 nn = ownNormals ? m.normals[i] : normalScratch_[i];
    const engine::Vec2 uv = i < m.uv.size() ? m.uv[i] : engine::Vec2{};
    v[0] = p.x, v[1] = p.y, v[2] = p.z;
    v[3] = nn.x, v[4] = nn.y, v[5] = nn.z;
    v[6] = uv.x, v[7] = uv.y;
  }
  indexScratch_.clear();
  g.subMeshes.clear();
  for (const auto& sub : m.subMeshes) {
    GpuMesh::Range r;
    r.first = indexScratch_.size();
    // Indices past the vertex list would read outside the buffer: drop such triangles.
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      if (sub[t] >= n || sub[t + 1] >= n || sub[t + 2] >= n) continue;
      indexScratch_.insert(indexScratch_.end(), {sub[t], sub[t + 1], sub[t + 2]});
    }
    r.count = static_cast<GLsizei>(indexScratch_.size() - r.first);
    // Pushed even when every triangle was dropped, so range i still belongs to the mesh's sub-mesh
    // i. Sub-meshes of 6 and 3 indices give first 0, count 6 and first 6, count 3.
    g.subMeshes.push_back(r);
  }
  const size_t vbytes = vertexScratch_.size() * sizeof(float);
  const size_t ibytes = indexScratch_.size() * sizeof(uint32_t);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // 1000 vertices need 32000 bytes and get 48000, so the mesh can reach 1500 before the buffer is
  // allocated again.
  if (vbytes > g.vertexBytes) {
    // Room for some growth: rope tubes lengthen a few rings at a time.
    g.vertexBytes = vbytes + vbytes / 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertexBytes), nullptr, GL_DYNAMIC_DRAW);
    ++allocations_;
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), vertexScratch_.data());
  if (ibytes > g.indexBytes) {
    g.indexBytes = ibytes + ibytes / 2;
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indexBytes), nullptr,
                 GL_DYNAMIC_DRAW);
    ++allocations_;
  }
  if (ibytes)
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes),
                    indexScratch_.data());
  glBindVertexArray(0);
  g.version = m.version();
  g.uploaded = true;
  ++uploads_;
}

// With the default of 120, a copy last used in frame 100 survives frame 220 and is freed in 221.
void MeshCache::Collect(int64_t frame, int64_t keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.owner.expired() || frame - it->second.lastUsed > keepFrames) {
      Free(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
