#include "render/pipe_geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/log/log.h"
#include "engine/math/quat.h"

using engine::Vec2;
using engine::Vec3;

namespace pipe_geometry {
namespace {

constexpr float kTwoPi = 6.2831855f;

float DistanceXY(Vec3 a, Vec3 b) {
  return (a.xy() - b.xy()).Length();
}

// The collar where the tube rises out of its hole: the first bend is replaced by a short,
// thicker curve of rings.
void GenStartCorner(std::vector<PipeNode>& nodes) {
  const PipeNode k0 = nodes[0], k1 = nodes[1], k2 = nodes[2], kl = nodes.back();
  Vec3 nextDir = nodes.size() == 4 ? k1.Dir : k2.Dir;
  Vec3 avg = ((k0.Dir + nextDir) / 2).Normalized();
  bool far = DistanceXY(k1.Pos, kl.Pos) > 0.3f;

  PipeNode added[4];
  int count = 0;
  if (far) added[count++] = {k1.Pos + Vec3{0, 0, -0.3f}, k0.Dir, k0.SectionDir, k1.Radius, 0};
  added[count++] = {k1.Pos + Vec3{0, 0, -0.2f}, avg, k1.SectionDir, 1.5f * k1.Radius, 0};
  added[count++] = {k1.Pos + k1.Dir * 0.1f + Vec3{0, 0, -0.1f}, avg, k1.SectionDir,
                    1.5f * k1.Radius, 0};
  if (far) added[count++] = {k1.Pos + k1.Dir * 0.5f, nextDir, k2.SectionDir, k1.Radius, 0};

  nodes.erase(nodes.begin() + 1);
  nodes.insert(nodes.begin() + 1, added, added + count);
}

// The collar where a finished tube dives into its socket.
void GenEndCorner(std::vector<PipeNode>& nodes) {
  size_t n = nodes.size();
  const PipeNode c = nodes[n - 3], a = nodes[n - 2], b = nodes[n - 1];
  Vec3 avg = ((c.Dir + b.Dir) / 2).Normalized();
  Vec3 sec = (a.Pos - c.Pos).Normalized();
  nodes.pop_back();
  nodes.pop_back();
  nodes.push_back({a.Pos - c.Dir * 0.5f, c.Dir, c.SectionDir, a.Radius, 0});
  nodes.push_back(
      {a.Pos - c.Dir * 0.1f + Vec3{0, 0, -0.1f}, avg, a.SectionDir, 1.5f * a.Radius, 0});
  nodes.push_back({a.Pos + Vec3{0, 0, -0.2f}, avg, a.SectionDir, 1.5f * a.Radius, 0});
  nodes.push_back({a.Pos + Vec3{0, 0, -0.3f}, b.Dir, sec, a.Radius, 0});
  nodes.push_back({b.Pos, b.Dir, sec, b.Radius, 0});
}

}  // namespace

void RemoveColinearPoints(std::vector<Vec3>& points, float colinearThreshold) {
  const size_t n = points.size();
  if (n < 3) return;
  // Compacts in place; a and b hold the original points the next test needs, and every
  // write lands at or before index i + 1 while i + 2 is still to be read.
  Vec3 a = points[0], b = points[1];
  size_t w = 1;
  for (size_t i = 0; i + 2 < n; ++i) {
    Vec3 c = points[i + 2];
    Vec3 d1 = (b - a).Normalized(), d2 = (c - b).Normalized();
    if (!((d1 - d2).Length() < colinearThreshold)) points[w++] = b;
    a = b;
    b = c;
  }
  points[w++] = b;
  points.resize(w);
}

namespace {

// The straight run the start collar lays from the hole, and the end collar into the socket.
constexpr float kCollarRun = 0.5f;

bool InPlane(Vec3 a, Vec3 b) {
  return std::abs(a.z - b.z) < 1e-5f;
}

}  // namespace

void RoundBends(const std::vector<Vec3>& points, float stepDeg, std::vector<Vec3>& out) {
  out.clear();
  const size_t n = points.size();
  // A point can take a curve when it and both its neighbours lie in one plane.
  auto roundable = [&](size_t i) {
    return i > 0 && i + 1 < n && InPlane(points[i - 1], points[i]) &&
           InPlane(points[i], points[i + 1]);
  };
  // How much of the run from i to j (neighbours) the curve at i may use: half of it when the
  // point at its other end curves too, all of it up to a collar's straight run otherwise.
  auto room = [&](size_t i, size_t j) {
    const float length = Vec3::Distance(points[i], points[j]);
    if (roundable(j)) return length * 0.5f;
    const bool collar = j == 1 || (j + 2 == n && !InPlane(points[j], points[n - 1]));
    return collar ? std::max(0.0f, length - kCollarRun) : length;
  };
  // A point again where the last one stood would leave a ring with no direction, drawn as a
  // pinch: curves meet at the middles of the runs between them, and a winding that has just
  // begun has its two tangent points on the same spot.
  auto add = [&out](Vec3 p) {
    if (out.empty() || Vec3::Distance(out.back(), p) > 1e-5f) out.push_back(p);
  };
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = points[i];
    if (!roundable(i) || stepDeg <= 0) {
      add(p);
      continue;
    }
    const Vec3 din = (p - points[i - 1]).Normalized(), dout = (points[i + 1] - p).Normalized();
    const float cosTurn = std::clamp(Vec3::Dot(din, dout), -1.0f, 1.0f);
    const float turn = std::acos(cosTurn) * engine::kRad2Deg;
    const float t = std::min(room(i, i - 1), room(i, i + 1));
    // A turn of less than half a step shows no corner worth a ring more.
    if (turn < stepDeg * 0.5f || t < 1e-4f || din == Vec3{} || dout == Vec3{}) {
      add(p);
      continue;
    }
    // A quadratic curve from t before the corner to t after it, the corner its control point:
    // tangent to both runs, and for the 30-degree steps of a winding within a hair of the
    // pin's circle.
    const Vec3 a = p - din * t, b = p + dout * t;
    const int pieces = std::max(1, static_cast<int>(std::ceil(turn / stepDeg)));
    for (int k = 0; k <= pieces; ++k) {
      const float u = static_cast<float>(k) / static_cast<float>(pieces);
      add(a * ((1 - u) * (1 - u)) + p * (2 * u * (1 - u)) + b * (u * u));
    }
  }
}

void BuildNodes(const std::vector<Vec3>& points, float pipeRadius, std::vector<PipeNode>& nodes) {
  nodes.clear();
  const size_t n = points.size();
  Vec3 dir{};
  for (size_t i = 0; i < n; ++i) {
    if (i + 1 < n) dir = (points[i + 1] - points[i]).Normalized();
    Vec3 section{0, 0, 1};
    if (i == 0 && n >= 3) section = (points[1] - points[2]).Normalized();
    nodes.push_back({points[i], dir, section, pipeRadius, 0});
  }
  if (nodes.size() >= 3) {
    GenStartCorner(nodes);
    if (nodes.back().Pos.z < -0.1f) GenEndCorner(nodes);
  }
  float total = 0;
  for (size_t i = 0; i < nodes.size(); ++i) {
    if (i > 0) total += Vec3::Distance(nodes[i - 1].Pos, nodes[i].Pos);
    nodes[i].TotalLength = total;
  }
}

namespace {

// Sine and cosine of the ring's k-th turn.
Vec2 Turn(int k, int segments) {
  const float step = 360.0f / static_cast<float>(segments);
  float a = step * static_cast<float>(k) * engine::kDeg2Rad;
  return {std::sin(a), std::cos(a)};
}

// One ring with the turns given, written from index `at` of lists already long enough. The
// turn about the normalised axis n takes sectionDir s to s cos + (n x s) sin + n (n.s)(1 -
// cos) (the unit quaternion's rotation written out), so a ring needs two products, and every
// vertex a handful of multiplications. Its normal is the turned s made unit; a zero axis
// leaves s unturned.
void Ring(Vec3* vertices, Vec2* uvs, Vec3* normals, Vec3 center, Vec3 direction, Vec3 sectionDir,
          float radius, float v, int segments, const Vec2* turns) {
  const Vec3 n = direction.Normalized();
  const Vec3 across = Vec3::Cross(n, sectionDir);
  const Vec3 along = n * Vec3::Dot(n, sectionDir);
  const bool still = n == Vec3{};
  const float len = sectionDir.Length() * std::fabs(radius);
  const float unit = len > engine::kNormalizeEpsilon ? 1.0f / sectionDir.Length() : 0.0f;
  const float perSegment = 1.0f / static_cast<float>(segments);
  const float toNormal = radius < 0 ? -unit : unit;
  // r = s cos + across sin + along (1 - cos) = (s - along) cos + across sin + along.
  const Vec3 swing = still ? Vec3{} : sectionDir - along;
  const Vec3 base = still ? sectionDir : along;
  const Vec3 side = still ? Vec3{} : across;
  for (int k = 0; k < segments; ++k) {
    const Vec2 sc = turns ? turns[k] : Turn(k, segments);  // sine, cosine
    const float rx = base.x + swing.x * sc.y + side.x * sc.x;
    const float ry = base.y + swing.y * sc.y + side.y * sc.x;
    const float rz = base.z + swing.z * sc.y + side.z * sc.x;
    vertices[k] = {center.x + rx * radius, center.y + ry * radius, center.z + rz * radius};
    normals[k] = {rx * toNormal, ry * toNormal, rz * toNormal};
    uvs[k] = {static_cast<float>(k) * perSegment, v};
  }
}

}  // namespace

void GenerateCircleAtPoint(std::vector<Vec3>& vertices, std::vector<Vec2>& uvs,
                           std::vector<Vec3>& normals, Vec3 center, Vec3 direction, Vec3 sectionDir,
                           float radius, float v, int segments) {
  if (segments <= 0) return;
  const size_t at = vertices.size();
  vertices.resize(at + static_cast<size_t>(segments));
  normals.resize(vertices.size());
  uvs.resize(vertices.size());
  Ring(vertices.data() + at, uvs.data() + at, normals.data() + at, center, direction, sectionDir,
       radius, v, segments, nullptr);
}

void MakeCylinderTriangles(std::vector<uint32_t>& triangles, int segmentIdx, int segments) {
  const uint32_t n = static_cast<uint32_t>(segments);
  const uint32_t o = 2u * static_cast<uint32_t>(segmentIdx) * n;
  for (uint32_t k = 0; k < n; ++k) {
    uint32_t k1 = (k + 1) % n;
    triangles.push_back(o + k1);
    triangles.push_back(o + n + k);
    triangles.push_back(o + k);
    triangles.push_back(o + k1);
    triangles.push_back(o + n + k1);
    triangles.push_back(o + n + k);
  }
}

void MakeFlatShading(engine::Mesh& mesh, PipeScratch& scratch) {
  auto& tris = mesh.subMeshes[0];
  // The old lists become the source; their buffers swap roles so both keep capacity.
  scratch.vertices.swap(mesh.vertices);
  scratch.uv.swap(mesh.uv);
  scratch.triangles.swap(tris);
  mesh.vertices.clear();
  mesh.normals.clear();
  mesh.uv.clear();
  tris.clear();
  const bool hasUv = scratch.uv.size() == scratch.vertices.size();
  for (size_t t = 0; t + 2 < scratch.triangles.size(); t += 3) {
    uint32_t a = scratch.triangles[t], b = scratch.triangles[t + 1], c = scratch.triangles[t + 2];
    Vec3 va = scratch.vertices[a], vb = scratch.vertices[b], vc = scratch.vertices[c];
    mesh.vertices.insert(mesh.vertices.end(), {va, vb, vc});
    uint32_t count = static_cast<uint32_t>(mesh.vertices.size());
    tris.insert(tris.end(), {count - 3, count - 2, count - 1});
    Vec3 normal = Vec3::Cross(vb - va, vc - va).Normalized();
    mesh.normals.insert(mesh.normals.end(), {normal, normal, normal});
    // Each corner keeps the texture coordinate of the vertex it was copied from.
    if (hasUv) mesh.uv.insert(mesh.uv.end(), {scratch.uv[a], scratch.uv[b], scratch.uv[c]});
  }
}

void MakeDoubleSided(engine::Mesh& mesh) {
  auto& tris = mesh.subMeshes[0];
  const size_t n = tris.size();
  tris.reserve(2 * n);
  for (size_t t = 0; t + 2 < n; t += 3) {
    uint32_t a = tris[t], b = tris[t + 1], c = tris[t + 2];
    tris.insert(tris.end(), {c, b, a});
  }
}

void GenerateMesh2(const std::vector<Vec3>& points, const PipeSettings& settings,
                   std::vector<PipeNode>& nodes, engine::Mesh& mesh, PipeScratch& scratch) {
  BuildNodes(points, settings.pipeRadius, nodes);

  if (mesh.name != kMeshName) mesh.name = kMeshName;
  if (mesh.subMeshes.size() != 1) mesh.subMeshes.resize(1);
  auto& tris = mesh.subMeshes[0];
  if (nodes.empty()) {
    mesh.Clear();
    scratch.trianglesFor = {};
    return;
  }

  const int segments = settings.pipeSegments;
  const float total = nodes.back().TotalLength;
  const float circumference = settings.pipeRadius * kTwoPi;
  // Every ring turns by the same angles: their sines and cosines are worked out once.
  scratch.turns.clear();
  for (int k = 0; k < segments; ++k) scratch.turns.push_back(Turn(k, segments));
  const size_t runs = nodes.size() - 1;
  const size_t vertexCount = 2 * runs * static_cast<size_t>(std::max(segments, 0));
  // Every vertex is written below, so the lists only take their length.
  mesh.vertices.resize(vertexCount);
  mesh.normals.resize(vertexCount);
  mesh.uv.resize(vertexCount);
  // The triangles depend on the number of runs and segments only: a rope that keeps its
  // layout keeps its list. Flat shading and double sides rewrite the list, so it is made
  // anew for them.
  const PipeScratch::Layout layout{runs, segments};
  const bool keep = !settings.flatShading && !settings.makeDoubleSided &&
                    scratch.trianglesFor == layout && tris.size() == 6 * vertexCount / 2;
  if (!keep) {
    tris.clear();
    tris.reserve(3 * vertexCount);
    for (size_t i = 0; i < runs; ++i) MakeCylinderTriangles(tris, static_cast<int>(i), segments);
    scratch.trianglesFor =
        settings.flatShading || settings.makeDoubleSided ? PipeScratch::Layout{} : layout;
  }
  const size_t n = static_cast<size_t>(std::max(segments, 0));
  size_t at = 0;
  for (size_t i = 0; i + 1 < nodes.size(); ++i) {
    for (size_t j = i; j <= i + 1; ++j) {
      if (j == i && i > 0) {
        // This node's ring closed the previous run: the same numbers, copied.
        std::copy_n(mesh.vertices.begin() + (at - n), n, mesh.vertices.begin() + at);
        std::copy_n(mesh.normals.begin() + (at - n), n, mesh.normals.begin() + at);
        std::copy_n(mesh.uv.begin() + (at - n), n, mesh.uv.begin() + at);
      } else {
        const PipeNode& node = nodes[j];
        Ring(mesh.vertices.data() + at, mesh.uv.data() + at, mesh.normals.data() + at, node.Pos,
             node.Dir, node.SectionDir, node.Radius, (total - node.TotalLength) / circumference,
             segments, scratch.turns.data());
      }
      at += n;
    }
  }
}

bool Build(std::vector<Vec3>& points, const PipeSettings& settings, std::vector<PipeNode>& nodes,
           engine::Mesh& mesh, PipeScratch& scratch) {
  if (points.size() < 2) {
    engine::Log::Error(kTooFewPoints);
    return false;
  }
  RemoveColinearPoints(points, settings.colinearThreshold);
  if (settings.bendStep > 0) {
    RoundBends(points, settings.bendStep, scratch.rounded);
    GenerateMesh2(scratch.rounded, settings, nodes, mesh, scratch);
  } else {
    GenerateMesh2(points, settings, nodes, mesh, scratch);
  }
  if (settings.flatShading) MakeFlatShading(mesh, scratch);
  if (settings.makeDoubleSided) MakeDoubleSided(mesh);
  mesh.MarkChanged();
  return true;
}

}  // namespace pipe_geometry
