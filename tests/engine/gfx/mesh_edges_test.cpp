#include "engine/gfx/mesh_edges.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/gfx/primitives.h"

namespace {

using engine::MeshEdges;
using engine::Vec3;

struct Counted {
  size_t hard, folds;
};

Counted Find(const engine::Mesh& m) {
  MeshEdges e;
  engine::MeshEdgeScratch scratch;
  engine::FindMeshEdges(m, 25, e, scratch);
  return {e.hard.size(), e.folds.size()};
}

TEST(MeshEdgesTest, HardEdgesAreRimsCreasesAndBordersOfSubMeshes) {
  struct Case {
    const char* name;
    engine::MeshRef mesh;
    Counted want;
  };
  const Case cases[] = {
      // Six faces with vertices of their own: welded, the twelve creases are hard and each
      // face's diagonal is a flat fold.
      {"box", engine::primitives::Box({1, 2, 3}), {12, 6}},
      // A 3 x 2 grid: its rim of ten sides; the inner sides (7 grid lines, 6 diagonals)
      // join faces lying flat.
      {"quad grid", engine::primitives::Quad({3, 2}, 3, 2), {10, 13}},
      // Sides meet at 15 degrees: folds, as are their diagonals and the top cap's 24 spokes;
      // the cap's rim is a crease and the open bottom a rim.
      {"cylinder", engine::primitives::Cylinder(1, 2, 24), {48, 24 + 24 + 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Counted got = Find(*c.mesh);
    EXPECT_EQ(got.hard, c.want.hard);
    EXPECT_EQ(got.folds, c.want.folds);
  }
}

TEST(MeshEdgesTest, FacesOfTwoSubMeshesMeetAtAHardEdgeAndFacelessTrianglesAreLeftOut) {
  engine::Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 0}};
  m.subMeshes = {{0, 1, 2}, {0, 2, 3, 4, 4, 4, 0, 1, 9}};  // a point and an index too far
  const Counted got = Find(m);
  EXPECT_EQ(got.hard, 5u);  // four rim sides and the diagonal between the two materials
  EXPECT_EQ(got.folds, 0u);
}

TEST(MeshEdgesTest, AFoldKeepsBothFacesNormalsForTheOutlineTest) {
  // Two faces folded 20 degrees along the x axis: below the crease angle, so a fold.
  engine::Mesh m;
  const float z = 0.364f;  // tan 20 degrees
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -1, z}};
  m.subMeshes = {{0, 1, 2, 1, 0, 3}};
  MeshEdges e;
  engine::MeshEdgeScratch scratch;
  engine::FindMeshEdges(m, 25, e, scratch);
  ASSERT_EQ(e.folds.size(), 1u);
  EXPECT_GT(e.folds[0].n1.z, 0);
  EXPECT_GT(e.folds[0].n2.z, 0);
  EXPECT_NE(e.folds[0].n1.y * e.folds[0].n2.y > 0, true);  // tilted apart, one each way
  engine::FindMeshEdges(m, 10, e, scratch);                // a tighter crease angle makes it hard
  EXPECT_EQ(e.folds.size(), 0u);
  EXPECT_EQ(e.hard.size(), 5u);
}

TEST(MeshEdgesTest, ACreaseKnowsEachFacesCornerAcrossIt) {
  // Two triangles on the x axis, the second folded up 60 degrees: a crease.
  engine::Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0.5f, 1, 0}, {0.5f, -0.5f, 0.866f}};
  m.subMeshes = {{0, 1, 2, 1, 0, 3}};
  MeshEdges e;
  engine::MeshEdgeScratch scratch;
  engine::FindMeshEdges(m, 25, e, scratch);
  int creases = 0;
  for (const auto& h : e.hard) {
    if (!h.sides) continue;
    ++creases;
    EXPECT_EQ(std::min(h.a, h.b), 0u);
    EXPECT_EQ(std::max(h.a, h.b), 1u);
    // Each face's own corner goes with its normal: face 0 1 2 lies flat, 1 0 3 tilts.
    const uint32_t flat = h.n1.y == 0 ? h.c1 : h.c2, tilted = h.n1.y == 0 ? h.c2 : h.c1;
    EXPECT_EQ(flat, 2u);
    EXPECT_EQ(tilted, 3u);
  }
  EXPECT_EQ(creases, 1);
}

}  // namespace
