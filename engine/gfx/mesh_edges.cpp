/*
 * Sorts a mesh's edges into hard ones and smooth folds. Vertices are first welded by position,
 * then each usable triangle lists its sides under their welded ends, and sorting that list puts
 * all sides of one edge next to each other. The length of each run and the angle between its faces
 * decide the kind.
 */
#include "engine/gfx/mesh_edges.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

// Exact positions compared bit for bit: repeated vertices are copies, not near misses.
bool PositionLess(Vec3 a, Vec3 b) {
  if (a.x != b.x) return a.x < b.x;
  if (a.y != b.y) return a.y < b.y;
  return a.z < b.z;
}

}  // namespace

void FindMeshEdges(const Mesh& mesh, float creaseDegrees, MeshEdges& out, MeshEdgeScratch& s) {
  out.hard.clear();
  out.folds.clear();
  const std::vector<Vec3>& v = mesh.vertices;
  const uint32_t n = static_cast<uint32_t>(v.size());

  // One id for every group of vertices at the same place.
  s.order.resize(n);
  for (uint32_t i = 0; i < n; ++i) s.order[i] = i;
  std::sort(s.order.begin(), s.order.end(),
            [&](uint32_t a, uint32_t b) { return PositionLess(v[a], v[b]); });
  s.weld.resize(n);
  for (uint32_t i = 0; i < n; ++i) {
    const uint32_t at = s.order[i];
    // A run of equal positions takes the id of its first member: sorted order 4, 1, 7 at one place
    // gives all three id 4.
    s.weld[at] = i > 0 && v[s.order[i - 1]] == v[at] ? s.weld[s.order[i - 1]] : at;
  }

  s.sides.clear();
  s.faceNormals.clear();
  s.faceSubMesh.clear();
  for (uint32_t sub = 0; sub < mesh.subMeshes.size(); ++sub) {
    const std::vector<uint32_t>& tris = mesh.subMeshes[sub];
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      const uint32_t i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
      if (i0 >= n || i1 >= n || i2 >= n) continue;
      const Vec3 normal = Vec3::Cross(v[i1] - v[i0], v[i2] - v[i0]);
      // The negated test also drops a NaN normal, which would otherwise spoil the angle below.
      if (!(normal.SqrLength() > 1e-20f)) continue;  // no area, no facing
      const uint32_t face = static_cast<uint32_t>(s.faceNormals.size());
      s.faceNormals.push_back(normal);
      s.faceSubMesh.push_back(sub);
      const uint32_t corner[3] = {i0, i1, i2};
      for (int k = 0; k < 3; ++k) {
        const uint32_t a = corner[k], b = corner[(k + 1) % 3];
        const uint32_t wa = s.weld[a], wb = s.weld[b];
        if (wa == wb) continue;
        // Ordering the ends lets neighbours that walk the edge in opposite directions share one
        // key.
        s.sides.push_back({std::min(wa, wb), std::max(wa, wb), a, b, face, corner[(k + 2) % 3]});
      }
    }
  }
  std::sort(s.sides.begin(), s.sides.end(),
            [](const auto& x, const auto& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });

  const float creaseCos = std::cos(creaseDegrees * kDeg2Rad);
  for (size_t i = 0; i < s.sides.size();) {
    size_t j = i + 1;
    while (j < s.sides.size() && s.sides[j].lo == s.sides[i].lo && s.sides[j].hi == s.sides[i].hi)
      ++j;
    const MeshEdgeScratch::Side& first = s.sides[i];
    if (j - i == 2) {
      const MeshEdgeScratch::Side& second = s.sides[i + 1];
      const Vec3 n1 = s.faceNormals[first.face], n2 = s.faceNormals[second.face];
      // The normals are not unit length, so the dot product is divided by both lengths. Cosine
      // falls as the angle grows: with a 30 degree crease (0.866), faces 20 degrees apart (0.94)
      // make a fold.
      const float cosAngle = Vec3::Dot(n1, n2) / std::sqrt(n1.SqrLength() * n2.SqrLength());
      if (s.faceSubMesh[first.face] == s.faceSubMesh[second.face] && cosAngle >= creaseCos)
        out.folds.push_back({first.a, first.b, n1, n2});
      else
        out.hard.push_back({first.a, first.b, n1, n2, true, first.opposite, second.opposite});
    } else {
      out.hard.push_back({first.a, first.b, {}, {}, false, first.opposite, first.opposite});
    }
    i = j;
  }
}

}  // namespace engine
