#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/mesh.h"
#include "engine/math/vec.h"

// One ring centre of a rope's tube.
struct PipeNode {
  engine::Vec3 Pos;
  engine::Vec3 Dir;         // unit tube direction here; zero for a zero-length run
  engine::Vec3 SectionDir;  // toward the ring's first vertex, before scaling by the radius
  float Radius = 0;
  float TotalLength = 0;  // path length from the first node
};

struct PipeSettings {
  float pipeRadius = 0.2f;
  int pipeSegments = 8;
  bool flatShading = false;
  bool makeDoubleSided = false;
  float colinearThreshold = 0.001f;
  // Drawing only: at most this many degrees of turn per ring where the line bends in its
  // plane, so a rope wound round a pin is drawn round rather than as the polygon of its
  // points. 0 draws the points' corners as they are.
  float bendStep = 0;
};

// Lists a tube keeps between rebuilds so that a steady rebuild allocates nothing.
struct PipeScratch {
  std::vector<engine::Vec3> vertices, normals;
  std::vector<engine::Vec2> uv;
  std::vector<uint32_t> triangles;
  std::vector<engine::Vec2> turns;  // sine and cosine of each ring turn
  // The layout the mesh's triangle list was last made for (runs, segments).
  struct Layout {
    size_t runs = 0;
    int segments = -1;
    bool operator==(const Layout&) const = default;
  };
  Layout trianglesFor;
  std::vector<engine::Vec3> rounded;  // the points with their bends drawn round
};

// The tube geometry, free of any scene so it can be driven and checked directly.
namespace pipe_geometry {

inline constexpr const char* kMeshName = "UnityPlumber Pipe";
inline constexpr const char* kTooFewPoints = "Cannot render a pipe with fewer than 2 points";

// Drops every inner point of a straight run, judged on the points as they were on entry.
void RemoveColinearPoints(std::vector<engine::Vec3>& points, float colinearThreshold);

// The line through `points` with each bend in its plane replaced by a smooth curve of points
// at most `stepDeg` degrees of turn apart, tangent to both runs, into `out`. The corners at
// the ends (where the tube rises out of its hole and dives into its socket, out of the
// plane) are left to the collars, with the 0.5 of straight run the collars build on.
void RoundBends(const std::vector<engine::Vec3>& points, float stepDeg,
                std::vector<engine::Vec3>& out);

// Rings for `points`: one node per point, the collars where the tube leaves its hole and
// enters its socket, and the running lengths.
void BuildNodes(const std::vector<engine::Vec3>& points, float pipeRadius,
                std::vector<PipeNode>& nodes);

// One ring of `segments` vertices around `center`; u runs once around, v is given.
void GenerateCircleAtPoint(std::vector<engine::Vec3>& vertices, std::vector<engine::Vec2>& uvs,
                           std::vector<engine::Vec3>& normals, engine::Vec3 center,
                           engine::Vec3 direction, engine::Vec3 sectionDir, float radius, float v,
                           int segments);

// The quads joining the two rings of run `segmentIdx`.
void MakeCylinderTriangles(std::vector<uint32_t>& triangles, int segmentIdx, int segments);

// The tube's mesh from points already cleared of collinear ones: nodes, then two rings and
// their quads per run, named "UnityPlumber Pipe". The mesh's lists are reused.
void GenerateMesh2(const std::vector<engine::Vec3>& points, const PipeSettings& settings,
                   std::vector<PipeNode>& nodes, engine::Mesh& mesh, PipeScratch& scratch);

// Gives every triangle its own three vertices and the face normal.
void MakeFlatShading(engine::Mesh& mesh, PipeScratch& scratch);
// Adds the reversed copy of every triangle.
void MakeDoubleSided(engine::Mesh& mesh);

// The whole tube into `mesh` (its lists are reused). Removes collinear points from `points`
// in place; the bends are rounded (settings.bendStep) in a copy, for the rings only. With
// fewer than 2 points it logs the error, leaves the mesh as it was and returns false.
bool Build(std::vector<engine::Vec3>& points, const PipeSettings& settings,
           std::vector<PipeNode>& nodes, engine::Mesh& mesh, PipeScratch& scratch);

}  // namespace pipe_geometry
