#include "render/pipe_geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/log_capture.h"

using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kEps = 1e-5f;
constexpr float kCircumference = 0.2f * 6.2831855f;

void ExpectNear(Vec3 expected, Vec3 actual, float eps = kEps) {
  EXPECT_NEAR(expected.x, actual.x, eps);
  EXPECT_NEAR(expected.y, actual.y, eps);
  EXPECT_NEAR(expected.z, actual.z, eps);
}

struct Tube {
  std::vector<Vec3> points;
  std::vector<PipeNode> nodes;
  engine::Mesh mesh;
  PipeScratch scratch;

  bool Build(std::vector<Vec3> pts, PipeSettings settings = {}) {
    points = std::move(pts);
    return pipe_geometry::Build(points, settings, nodes, mesh, scratch);
  }
  const std::vector<uint32_t>& tris() const { return mesh.subMeshes.at(0); }
};

TEST(PipeGeometryCounts, VerticesAndTrianglesPerShape) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    size_t nodes;  // after collars
  };
  const Case cases[] = {
      {"two points", {{0, 0, 0}, {2, 0, 0}}, 2},
      {"collinear three", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 2},
      // Anchor below the board, knob far away: full start collar.
      {"start collar", {{0, 0, -1}, {0, 0, 0}, {2, 0, 0}}, 6},
      // Knob within 0.3 of the anchor in x-y: only the 0.2 and 0.1 collar nodes.
      {"short start collar", {{0, 0, -1}, {0, 0, 0}, {0.2f, 0, 0}}, 4},
      {"both collars", {{0, 0, -1}, {0, 0, 0}, {2, 0, 0}, {2, 0, -1}}, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Tube t;
    ASSERT_TRUE(t.Build(c.points));
    ASSERT_EQ(c.nodes, t.nodes.size());
    const size_t ringVerts = 2 * (c.nodes - 1) * 8;
    EXPECT_EQ(ringVerts, t.mesh.vertices.size());
    EXPECT_EQ(ringVerts, t.mesh.normals.size());
    EXPECT_EQ(ringVerts, t.mesh.uv.size());
    ASSERT_EQ(1u, t.mesh.subMeshes.size());
    EXPECT_EQ(ringVerts * 3, t.tris().size());  // as many triangles as vertices
    EXPECT_EQ("UnityPlumber Pipe", t.mesh.name);
  }
}

TEST(PipeGeometryCounts, FlatShadingAndDoubleSided) {
  struct Case {
    bool flat, twoSided;
    size_t vertices, triangles;
  };
  const Case cases[] = {{false, true, 16, 32}, {true, false, 48, 16}, {true, true, 48, 32}};
  for (const Case& c : cases) {
    Tube t;
    PipeSettings s;
    s.flatShading = c.flat;
    s.makeDoubleSided = c.twoSided;
    ASSERT_TRUE(t.Build({{0, 0, 0}, {2, 0, 0}}, s));
    EXPECT_EQ(c.vertices, t.mesh.vertices.size());
    EXPECT_EQ(c.vertices, t.mesh.normals.size());
    EXPECT_EQ(c.triangles * 3, t.tris().size());
  }
}

TEST(PipeGeometryTriangles, ExactIndexOrder) {
  Tube t;
  ASSERT_TRUE(t.Build({{0, 0, -1}, {0, 0, 0}, {2, 0, 0}}));
  const auto& tri = t.tris();
  // First run: rings at 0..7 and 8..15.
  const uint32_t firstRun[] = {1, 8, 0, 1, 9, 8, 2, 9, 1, 2, 10, 9};
  for (size_t i = 0; i < std::size(firstRun); ++i) EXPECT_EQ(firstRun[i], tri[i]) << "index " << i;
  // The seam quad wraps back to u = 0.
  const uint32_t seam[] = {0, 15, 7, 0, 8, 15};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(seam[i], tri[42 + i]) << "seam " << i;
  // Second run starts at vertex 16: its own rings, nothing shared.
  const uint32_t secondRun[] = {17, 24, 16, 17, 25, 24};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(secondRun[i], tri[48 + i]) << "second " << i;
}

TEST(PipeGeometryTriangles, FlatAndDoubleSidedKeepWinding) {
  Tube plain, flat, twoSided;
  ASSERT_TRUE(plain.Build({{0, 0, 0}, {2, 0, 0}}));
  PipeSettings f;
  f.flatShading = true;
  ASSERT_TRUE(flat.Build({{0, 0, 0}, {2, 0, 0}}, f));
  PipeSettings d;
  d.makeDoubleSided = true;
  ASSERT_TRUE(twoSided.Build({{0, 0, 0}, {2, 0, 0}}, d));
  const auto& p = plain.tris();
  for (size_t i = 0; i < p.size(); i += 3) {
    // Flat: vertices copied in triangle order, indices running 0, 1, 2, ...
    for (size_t j = 0; j < 3; ++j) {
      EXPECT_EQ(i + j, flat.tris()[i + j]);
      EXPECT_EQ(plain.mesh.vertices[p[i + j]], flat.mesh.vertices[i + j]);
    }
    Vec3 a = plain.mesh.vertices[p[i]], b = plain.mesh.vertices[p[i + 1]],
         c = plain.mesh.vertices[p[i + 2]];
    Vec3 faceNormal = Vec3::Cross(b - a, c - a).Normalized();
    for (size_t j = 0; j < 3; ++j) ExpectNear(faceNormal, flat.mesh.normals[i + j]);
    // Faces point outward from the tube's axis (the x axis here).
    Vec3 out = Vec3{0, a.y + b.y + c.y, a.z + b.z + c.z};
    EXPECT_GT(Vec3::Dot(faceNormal, out), 0) << "triangle " << i / 3;
    // Double-sided: the copy follows, reversed.
    const auto& d2 = twoSided.tris();
    EXPECT_EQ(p[i], d2[i]);
    EXPECT_EQ(p[i + 2], d2[p.size() + i]);
    EXPECT_EQ(p[i + 1], d2[p.size() + i + 1]);
    EXPECT_EQ(p[i], d2[p.size() + i + 2]);
  }
}

TEST(PipeGeometryRings, WorkedVertexPositions) {
  std::vector<Vec3> verts, normals;
  std::vector<Vec2> uvs;
  const Vec3 centre{1, 2, 3};
  pipe_geometry::GenerateCircleAtPoint(verts, uvs, normals, centre, {0, 0, 1}, {1, 0, 0}, 0.2f,
                                       0.75f, 8);
  ASSERT_EQ(8u, verts.size());
  const float h = 0.2f * std::sqrt(0.5f);
  const Vec3 offsets[] = {{0.2f, 0, 0},  {h, h, 0},   {0, 0.2f, 0},  {-h, h, 0},
                          {-0.2f, 0, 0}, {-h, -h, 0}, {0, -0.2f, 0}, {h, -h, 0}};
  for (int k = 0; k < 8; ++k) {
    SCOPED_TRACE(k);
    ExpectNear(centre + offsets[k], verts[k]);
    ExpectNear(offsets[k] / 0.2f, normals[k]);
    EXPECT_FLOAT_EQ(k / 8.0f, uvs[k].x);
    EXPECT_FLOAT_EQ(0.75f, uvs[k].y);
  }
}

TEST(PipeGeometryRings, StraightTubeAlongX) {
  Tube t;
  ASSERT_TRUE(t.Build({{0, 0, 0}, {2, 0, 0}}));
  // Section (0, 0, 1) turned about +x: a quarter turn carries it to -y.
  ExpectNear({0, 0, 0.2f}, t.mesh.vertices[0]);
  ExpectNear({0, -0.2f, 0}, t.mesh.vertices[2]);
  ExpectNear({2, 0, 0.2f}, t.mesh.vertices[8]);
  ExpectNear({2, -0.2f, 0}, t.mesh.vertices[10]);
}

TEST(PipeGeometryUv, VCountsRemainingLengthInCircumferences) {
  const float lengths[] = {2.0f, 0.5f, 7.25f};
  for (float len : lengths) {
    Tube t;
    ASSERT_TRUE(t.Build({{0, 1, 0}, {0, 1 + len, 0}}));
    for (int k = 0; k < 8; ++k) {
      EXPECT_NEAR(len / kCircumference, t.mesh.uv[k].y, 1e-4f);
      EXPECT_FLOAT_EQ(0.0f, t.mesh.uv[8 + k].y);
    }
  }
}

TEST(PipeGeometryCollinear, RemovalTable) {
  const float small = 0.03f * 3.1415927f / 180;  // 0.03 degrees: counts as straight
  const float large = 0.1f * 3.1415927f / 180;   // 0.1 degrees: a real bend
  struct Case {
    const char* name;
    std::vector<Vec3> in, out;
  };
  const Case cases[] = {
      {"straight three", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 0, 0}, {2, 0, 0}}},
      {"straight five",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {5, 0, 0}},
       {{0, 0, 0}, {5, 0, 0}}},
      {"bend kept", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}},
      {"repeated point stays",
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}},
       {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}},
      {"tiny bend dropped",
       {{0, 0, 0}, {1, 0, 0}, {1 + std::cos(small), std::sin(small), 0}},
       {{0, 0, 0}, {1 + std::cos(small), std::sin(small), 0}}},
      {"small bend kept",
       {{0, 0, 0}, {1, 0, 0}, {1 + std::cos(large), std::sin(large), 0}},
       {{0, 0, 0}, {1, 0, 0}, {1 + std::cos(large), std::sin(large), 0}}},
      {"straight then bend",
       {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {2, 2, 0}},
       {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> pts = c.in;
    pipe_geometry::RemoveColinearPoints(pts, 0.001f);
    ASSERT_EQ(c.out.size(), pts.size());
    for (size_t i = 0; i < pts.size(); ++i) EXPECT_EQ(c.out[i], pts[i]);
  }
}

TEST(PipeGeometryCollinear, MiddlePointGivesTheTwoPointTube) {
  Tube three, two;
  ASSERT_TRUE(three.Build({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}));
  ASSERT_TRUE(two.Build({{0, 0, 0}, {2, 0, 0}}));
  EXPECT_EQ(2u, three.points.size());
  EXPECT_EQ(two.mesh.vertices, three.mesh.vertices);
  EXPECT_EQ(two.tris(), three.tris());
}

TEST(PipeGeometryCollars, StartCollarNodes) {
  Tube t;
  ASSERT_TRUE(t.Build({{0, 0, -1}, {0, 0, 0}, {2, 0, 0}}));
  const float s = std::sqrt(0.5f);
  struct Expect {
    Vec3 pos, dir, section;
    float radius, length;
  };
  const Expect e[] = {
      {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, 0.2f, 0},
      {{0, 0, -0.3f}, {0, 0, 1}, {-1, 0, 0}, 0.2f, 0.7f},
      {{0, 0, -0.2f}, {s, 0, s}, {0, 0, 1}, 0.3f, 0.8f},
      {{0.1f, 0, -0.1f}, {s, 0, s}, {0, 0, 1}, 0.3f, 0.8f + std::sqrt(0.02f)},
      {{0.5f, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.2f, 0.8f + std::sqrt(0.02f) + std::sqrt(0.17f)},
      {{2, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.2f, 2.3f + std::sqrt(0.02f) + std::sqrt(0.17f)},
  };
  ASSERT_EQ(std::size(e), t.nodes.size());
  for (size_t i = 0; i < t.nodes.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(e[i].pos, t.nodes[i].Pos);
    ExpectNear(e[i].dir, t.nodes[i].Dir);
    ExpectNear(e[i].section, t.nodes[i].SectionDir);
    EXPECT_NEAR(e[i].radius, t.nodes[i].Radius, kEps);
    EXPECT_NEAR(e[i].length, t.nodes[i].TotalLength, kEps);
  }
}

TEST(PipeGeometryCollars, FinishedRopeHasBothCollars) {
  // Four nodes: the start collar takes its next direction from K1, not K2.
  Tube t;
  ASSERT_TRUE(t.Build({{0, 0, -1}, {0, 0, 0}, {2, 0, 0}, {2, 0, -1}}));
  const float s = std::sqrt(0.5f);
  const Vec3 pos[] = {{0, 0, -1},   {0, 0, -0.3f},    {0, 0, -0.2f}, {0.1f, 0, -0.1f}, {0.5f, 0, 0},
                      {1.5f, 0, 0}, {1.9f, 0, -0.1f}, {2, 0, -0.2f}, {2, 0, -0.3f},    {2, 0, -1}};
  const Vec3 dir[] = {{0, 0, 1}, {0, 0, 1},  {s, 0, s},  {s, 0, s},  {1, 0, 0},
                      {1, 0, 0}, {s, 0, -s}, {s, 0, -s}, {0, 0, -1}, {0, 0, -1}};
  const float radius[] = {0.2f, 0.2f, 0.3f, 0.3f, 0.2f, 0.2f, 0.3f, 0.3f, 0.2f, 0.2f};
  ASSERT_EQ(10u, t.nodes.size());
  for (size_t i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(pos[i], t.nodes[i].Pos);
    ExpectNear(dir[i], t.nodes[i].Dir);
    EXPECT_NEAR(radius[i], t.nodes[i].Radius, kEps);
  }
  // The last two rings turn their section toward the socket side.
  ExpectNear({1, 0, 0}, t.nodes[8].SectionDir);
  ExpectNear({1, 0, 0}, t.nodes[9].SectionDir);
  EXPECT_FLOAT_EQ(0.0f, t.mesh.uv.back().y);
}

TEST(PipeGeometryErrors, FewerThanTwoPointsLogsAndKeepsMesh) {
  testing_support::LogCapture log;
  Tube t;
  ASSERT_TRUE(t.Build({{0, 0, 0}, {2, 0, 0}}));
  const auto before = t.mesh.vertices;
  const uint64_t version = t.mesh.version();
  for (auto pts : {std::vector<Vec3>{}, std::vector<Vec3>{{1, 1, 1}}}) {
    log.Clear();
    EXPECT_FALSE(t.Build(pts));
    EXPECT_EQ(std::vector<std::string>{"Cannot render a pipe with fewer than 2 points"},
              log.At(engine::LogLevel::Error));
    EXPECT_EQ(before, t.mesh.vertices);
    EXPECT_EQ(version, t.mesh.version());
  }
}

TEST(PipeGeometryErrors, ZeroLengthRunDoesNotFail) {
  Tube t;
  ASSERT_TRUE(t.Build({{0, 0, -1}, {0, 0, 0}, {1, 1, 0}, {1, 1, 0}, {3, 1, 0}}));
  for (Vec3 v : t.mesh.vertices) EXPECT_TRUE(v.IsFinite());
}

}  // namespace

namespace {

// A rope as the rope hands it over: lifted out of its hole at (-0.35, -3), straight up to
// a pin of radius 0.35 at the origin, a whole turn and a quarter clockwise round it in
// 30-degree points, then off to the knob along the tangent; `tail` adds the dive into the
// socket.
std::vector<Vec3> WoundRope(bool tail) {
  constexpr float r = 0.35f;
  std::vector<Vec3> pts = {{-r, -3, -1}, {-r, -3, 0}};
  for (int k = 0; k <= 15; ++k) {
    const float a = (180 - 30.0f * static_cast<float>(k)) * 3.14159265f / 180;
    pts.push_back({r * std::cos(a), r * std::sin(a), 0});
  }
  pts.push_back({3, r, 0});
  if (tail) pts.push_back({3, r, -1});
  return pts;
}

float Turn(Vec3 a, Vec3 b, Vec3 c) {
  const float d = Vec3::Dot((b - a).Normalized(), (c - b).Normalized());
  return std::acos(std::fmin(1.0f, std::fmax(-1.0f, d))) * 57.29578f;
}

}  // namespace

// Rounding is for drawing: a winding's points become a curve that hugs the pin's circle with
// no ring turning more than the step, the tube still leaves its hole and enters its socket
// where the collars expect it, and no two points fall together (a ring with no direction is
// drawn as a pinch).
TEST(PipeGeometryRoundBends, AWindingIsDrawnRoundAndTheCollarsKeepTheirRuns) {
  for (bool tail : {false, true}) {
    SCOPED_TRACE(tail ? "finished rope" : "rope in play");
    const std::vector<Vec3> in = WoundRope(tail);
    std::vector<Vec3> out;
    pipe_geometry::RoundBends(in, 15, out);
    ASSERT_GT(out.size(), in.size());
    // The ends, and the points out of the board's plane, are the rope's own.
    ExpectNear(in[0], out[0]);
    ExpectNear(in[1], out[1]);
    ExpectNear(in.back(), out.back());
    if (tail) ExpectNear(in[in.size() - 2], out[out.size() - 2]);
    // 0.5 of straight run from the hole before the first curve begins.
    EXPECT_GE(Vec3::Distance(out[1], out[2]), 0.5f - kEps);
    for (size_t i = 1; i + 1 < out.size(); ++i) {
      EXPECT_GT(Vec3::Distance(out[i - 1], out[i]), 1e-5f) << i;
      if (out[i - 1].z == 0 && out[i].z == 0 && out[i + 1].z == 0) {
        EXPECT_LE(Turn(out[i - 1], out[i], out[i + 1]), 15.5f) << i;
      }
    }
    // Round the pin: every point of the winding within 4% inside its circle, none outside.
    for (const Vec3& p : out) {
      const float d = p.xy().Length();
      const bool onRun =
          (std::abs(p.x + 0.35f) < kEps && p.y <= 0) || (std::abs(p.y - 0.35f) < kEps && p.x >= 0);
      if (onRun) continue;  // on the straight runs from the hole and to the knob
      EXPECT_LE(d, 0.35f + kEps);
      EXPECT_GE(d, 0.35f * 0.96f);
    }
  }
}

TEST(PipeGeometryRoundBends, TheMeshFollowsTheRoundedCopyAndThePointsStayAsGiven) {
  const std::vector<Vec3> in = WoundRope(true);
  Tube plain, round;
  ASSERT_TRUE(plain.Build(in));
  PipeSettings s;
  s.bendStep = 15;
  ASSERT_TRUE(round.Build(in, s));
  EXPECT_EQ(round.points, plain.points);  // the rope's points are not touched
  EXPECT_GT(round.nodes.size(), plain.nodes.size());
  EXPECT_EQ(round.mesh.vertices.size(), 2 * (round.nodes.size() - 1) * 8);
  // Every ring has a direction: no run of zero length.
  for (const PipeNode& n : round.nodes) EXPECT_GT(n.Dir.Length(), 0.5f);
}

// A winding that has just begun has its two tangent points on one spot; rounding must not
// leave a zero-length run there, nor anywhere two curves meet.
TEST(PipeGeometryRoundBends, RepeatedPointsLeaveNoEmptyRun) {
  const std::vector<Vec3> in = {{0, -3, -1}, {0, -3, 0}, {0.3f, 0, 0}, {0.3f, 0, 0}, {2, 2, 0}};
  std::vector<Vec3> out;
  pipe_geometry::RoundBends(in, 15, out);
  for (size_t i = 1; i < out.size(); ++i) EXPECT_GT(Vec3::Distance(out[i - 1], out[i]), 1e-5f);
}

// A tube rebuilt in place keeps its triangle list while the number of runs stays; a list
// kept past a change of layout would join the wrong rings.
TEST(PipeGeometryRebuild, TrianglesMatchAFreshTubeWhateverCameBefore) {
  const std::vector<std::vector<Vec3>> shapes = {
      {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}},
      {{1, 0, 0}, {2, 1, 0}, {0, 3, 0}},             // same layout, moved
      {{0, 0, 0}, {2, 0, 0}, {2, 3, 0}, {0, 4, 0}},  // one run more
      {{0, 0, 0}, {3, 0, 0}},                        // fewer
  };
  Tube reused;
  for (size_t i = 0; i < shapes.size(); ++i) {
    SCOPED_TRACE(i);
    Tube fresh;
    ASSERT_TRUE(fresh.Build(shapes[i]));
    ASSERT_TRUE(reused.Build(shapes[i]));
    EXPECT_EQ(reused.tris(), fresh.tris());
    ASSERT_EQ(reused.mesh.vertices.size(), fresh.mesh.vertices.size());
    for (size_t v = 0; v < fresh.mesh.vertices.size(); ++v)
      ExpectNear(fresh.mesh.vertices[v], reused.mesh.vertices[v]);
  }
  PipeSettings flat;
  flat.flatShading = true;  // rewrites the list every time: nothing may be kept
  ASSERT_TRUE(reused.Build(shapes[0], flat));
  Tube freshFlat;
  ASSERT_TRUE(freshFlat.Build(shapes[0], flat));
  EXPECT_EQ(reused.tris(), freshFlat.tris());
  ASSERT_TRUE(reused.Build(shapes[0]));
  Tube plain;
  ASSERT_TRUE(plain.Build(shapes[0]));
  EXPECT_EQ(reused.tris(), plain.tris());
}
