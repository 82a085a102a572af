#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/mesh.h"
#include "engine/math/vec.h"

namespace engine {

// The edges of a mesh where its picture can change colour abruptly, which is where a
// one-sample-a-pixel picture shows stairs. Vertices at the same position count as one, so
// seams of split vertices (flat faces, texture seams, a tube's repeated rings) are no edges
// of their own.
struct MeshEdges {
  // Always a colour edge: the rim of an open surface, a crease sharper than the crease
  // angle, the border between two sub-meshes, or an edge shared by more than two faces.
  struct Hard {
    uint32_t a, b;  // vertex indices
    // For a crease or a border between two faces, their normals (not normalised): such an
    // edge cannot be seen when both faces turn away from the eye. A rim (one face) or an
    // edge of more faces may be seen from either side: `sides` is false then.
    Vec3 n1, n2;
    bool sides = false;
    // With `sides`, the corner of each face's triangle across the edge from it: how far
    // that face reaches beyond the edge.
    uint32_t c1 = 0, c2 = 0;
  };
  // Between two faces meeting smoothly: an edge in the picture only where one face turns
  // toward the eye and the other away (the outline of a round surface).
  struct Fold {
    uint32_t a, b;
    Vec3 n1, n2;  // the two faces' normals, not normalised
  };
  std::vector<Hard> hard;
  std::vector<Fold> folds;
};

// Working lists FindMeshEdges keeps between calls, so a mesh rebuilt every frame (a rope's
// tube) costs no allocation once they have grown.
struct MeshEdgeScratch {
  std::vector<uint32_t> order;
  std::vector<uint32_t> weld;
  struct Side {
    uint32_t lo, hi;  // welded ends, lo < hi
    uint32_t a, b;    // the ends as vertex indices
    uint32_t face;
    uint32_t opposite;  // the triangle's third corner
  };
  std::vector<Side> sides;
  std::vector<Vec3> faceNormals;
  std::vector<uint32_t> faceSubMesh;
};

// Fills `out` from the mesh's triangles. Triangles with an index out of range or no area
// are left out. `creaseDegrees` is the angle between face normals above which two faces
// make a hard edge.
void FindMeshEdges(const Mesh& mesh, float creaseDegrees, MeshEdges& out, MeshEdgeScratch& scratch);

}  // namespace engine
