#include "engine/gfx/primitives.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/math/mathf.h"

namespace engine::primitives {

namespace {

MeshRef NewMesh(const char* name) {
  auto m = std::make_shared<Mesh>();
  m->name = name;
  m->subMeshes.resize(1);
  return m;
}

uint32_t Add(Mesh& m, Vec3 v, Vec3 n, Vec2 uv) {
  m.vertices.push_back(v);
  m.normals.push_back(n);
  m.uv.push_back(uv);
  return static_cast<uint32_t>(m.vertices.size() - 1);
}

void Tri(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
  auto& t = m.subMeshes[0];
  t.insert(t.end(), {a, b, c});
}

Vec2 OnCircle(int k, int segments) {
  float a = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
  return {std::cos(a), std::sin(a)};
}

// A fan facing +z at height z.
void Fan(Mesh& m, float radius, float z, int segments) {
  uint32_t c = Add(m, {0, 0, z}, {0, 0, 1}, {0.5f, 0.5f});
  uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (int k = 0; k < segments; ++k) {
    Vec2 d = OnCircle(k, segments);
    Add(m, {d.x * radius, d.y * radius, z}, {0, 0, 1}, {0.5f + d.x * 0.5f, 0.5f + d.y * 0.5f});
  }
  for (int k = 0; k < segments; ++k) Tri(m, c, first + k, first + (k + 1) % segments);
}

}  // namespace

MeshRef Cylinder(float radius, float height, int segments) {
  segments = std::max(segments, 3);
  MeshRef m = NewMesh("Cylinder");
  uint32_t first = 0;
  for (int k = 0; k < segments; ++k) {
    Vec2 d = OnCircle(k, segments);
    float u = static_cast<float>(k) / static_cast<float>(segments);
    Add(*m, {d.x * radius, d.y * radius, 0}, {d.x, d.y, 0}, {u, 0});
    Add(*m, {d.x * radius, d.y * radius, height}, {d.x, d.y, 0}, {u, 1});
  }
  for (int k = 0; k < segments; ++k) {
    uint32_t b0 = first + 2 * k, t0 = b0 + 1;
    uint32_t b1 = first + 2 * ((k + 1) % segments), t1 = b1 + 1;
    Tri(*m, b0, b1, t1);
    Tri(*m, b0, t1, t0);
  }
  Fan(*m, radius, height, segments);
  return m;
}

MeshRef Ring(float innerRadius, float outerRadius, int segments) {
  segments = std::max(segments, 3);
  MeshRef m = NewMesh("Ring");
  for (int k = 0; k < segments; ++k) {
    Vec2 d = OnCircle(k, segments);
    float u = static_cast<float>(k) / static_cast<float>(segments);
    Add(*m, {d.x * innerRadius, d.y * innerRadius, 0}, {0, 0, 1}, {u, 0});
    Add(*m, {d.x * outerRadius, d.y * outerRadius, 0}, {0, 0, 1}, {u, 1});
  }
  for (int k = 0; k < segments; ++k) {
    uint32_t i0 = 2 * k, o0 = i0 + 1;
    uint32_t i1 = 2 * ((k + 1) % segments), o1 = i1 + 1;
    Tri(*m, i0, o0, o1);
    Tri(*m, i0, o1, i1);
  }
  return m;
}

MeshRef Disc(float radius, int segments) {
  MeshRef m = NewMesh("Disc");
  Fan(*m, radius, 0, std::max(segments, 3));
  return m;
}

MeshRef Box(Vec3 size) {
  MeshRef m = NewMesh("Box");
  Vec3 h = size * 0.5f;
  // Each face: its normal and two axes spanning it, chosen so (u x v) = normal.
  const Vec3 faces[6][3] = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
                            {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
                            {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}}};
  for (const auto& f : faces) {
    Vec3 n = f[0], u = f[1], v = f[2];
    Vec3 c = Vec3::Scale(n, h);
    Vec3 du = Vec3::Scale(u, h), dv = Vec3::Scale(v, h);
    uint32_t a = Add(*m, c - du - dv, n, {0, 0});
    uint32_t b = Add(*m, c + du - dv, n, {1, 0});
    uint32_t cc = Add(*m, c + du + dv, n, {1, 1});
    uint32_t d = Add(*m, c - du + dv, n, {0, 1});
    Tri(*m, a, b, cc);
    Tri(*m, a, cc, d);
  }
  return m;
}

MeshRef Quad(Vec2 size, int columns, int rows) {
  return QuadWithHole(size, columns, rows, {0, 0}, {0, 0});
}

MeshRef QuadWithHole(Vec2 size, int columns, int rows, Vec2 holeMin, Vec2 holeMax) {
  MeshRef m = NewMesh("Quad");
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  const auto x = [&](int i) { return (static_cast<float>(i) / columns - 0.5f) * size.x; };
  const auto y = [&](int j) { return (static_cast<float>(j) / rows - 0.5f) * size.y; };
  for (int j = 0; j <= rows; ++j) {
    for (int i = 0; i <= columns; ++i) {
      const float u = static_cast<float>(i) / columns, v = static_cast<float>(j) / rows;
      Add(*m, {x(i), y(j), 0}, {0, 0, 1}, {u, v});
    }
  }
  const auto at = [&](int i, int j) { return static_cast<uint32_t>(j * (columns + 1) + i); };
  for (int j = 0; j < rows; ++j) {
    for (int i = 0; i < columns; ++i) {
      const bool inside =
          x(i) >= holeMin.x && x(i + 1) <= holeMax.x && y(j) >= holeMin.y && y(j + 1) <= holeMax.y;
      if (inside) continue;
      Tri(*m, at(i, j), at(i + 1, j), at(i + 1, j + 1));
      Tri(*m, at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  }
  return m;
}

namespace {

// One point of a cross-section swept round a closed outline: `offset` outward from the
// outline (negative inward), at height z.
struct ProfilePoint {
  float offset, z;
};

// Outward unit normal of each edge k (from corner k to k + 1) of a counter-clockwise outline.
std::vector<Vec2> EdgeNormals(const std::vector<Vec2>& outline) {
  std::vector<Vec2> n(outline.size());
  for (size_t k = 0; k < outline.size(); ++k) {
    const Vec2 d = outline[(k + 1) % outline.size()] - outline[k];
    n[k] = Vec2{d.y, -d.x}.Normalized();
  }
  return n;
}

// Sweeps the profile round a convex counter-clockwise outline, each band of the profile one
// ring of quads; corners are mitred, so an offset outline stays parallel to the original.
// `smooth` blends the normals across corners (a round post), otherwise each side is flat.
void Sweep(Mesh& m, const std::vector<Vec2>& outline, const std::vector<ProfilePoint>& profile,
           bool smooth) {
  const size_t n = outline.size();
  const std::vector<Vec2> en = EdgeNormals(outline);
  // At corner k, moving by `miter` shifts both of its edges outward by one unit.
  std::vector<Vec2> miter(n), cornerNormal(n);
  for (size_t k = 0; k < n; ++k) {
    const Vec2 a = en[(k + n - 1) % n], b = en[k];
    const float c = 1 + Vec2::Dot(a, b);
    miter[k] = c > 1e-4f ? (a + b) * (1.0f / c) : b;
    cornerNormal[k] = (a + b).Normalized();
  }
  auto at = [&](size_t k, ProfilePoint p) {
    const Vec2 q = outline[k] + miter[k] * p.offset;
    return Vec3{q.x, q.y, p.z};
  };
  for (size_t b = 0; b + 1 < profile.size(); ++b) {
    const ProfilePoint p0 = profile[b], p1 = profile[b + 1];
    // The band's normal in the (outward, up) plane, turned to face away from the solid.
    Vec2 pn = Vec2{p1.z - p0.z, -(p1.offset - p0.offset)}.Normalized();
    for (size_t k = 0; k < n; ++k) {
      const size_t k1 = (k + 1) % n;
      auto normal = [&](size_t corner) {
        const Vec2 side = smooth ? cornerNormal[corner] : en[k];
        return Vec3{side.x * pn.x, side.y * pn.x, pn.y}.Normalized();
      };
      const float u0 = static_cast<float>(k) / n, u1 = static_cast<float>(k + 1) / n;
      const float v0 = static_cast<float>(b) / (profile.size() - 1);
      const float v1 = static_cast<float>(b + 1) / (profile.size() - 1);
      const uint32_t a = Add(m, at(k, p0), normal(k), {u0, v0});
      const uint32_t c = Add(m, at(k1, p0), normal(k1), {u1, v0});
      const uint32_t d = Add(m, at(k1, p1), normal(k1), {u1, v1});
      const uint32_t e = Add(m, at(k, p1), normal(k), {u0, v1});
      Tri(m, a, c, d);
      Tri(m, a, d, e);
    }
  }
}

// Flat cap over the outline shifted by `offset`, facing +z at height z.
void Cap(Mesh& m, const std::vector<Vec2>& outline, float offset, float z) {
  const size_t n = outline.size();
  const std::vector<Vec2> en = EdgeNormals(outline);
  Vec2 centre{};
  for (Vec2 p : outline) centre = centre + p * (1.0f / n);
  const uint32_t c = Add(m, {centre.x, centre.y, z}, {0, 0, 1}, {0.5f, 0.5f});
  const uint32_t first = static_cast<uint32_t>(m.vertices.size());
  for (size_t k = 0; k < n; ++k) {
    const Vec2 a = en[(k + n - 1) % n], b = en[k];
    const float cs = 1 + Vec2::Dot(a, b);
    const Vec2 q = outline[k] + (cs > 1e-4f ? (a + b) * (1.0f / cs) : b) * offset;
    Add(m, {q.x, q.y, z}, {0, 0, 1}, {0.5f, 0.5f});
  }
  for (size_t k = 0; k < n; ++k)
    Tri(m, c, first + static_cast<uint32_t>(k), first + static_cast<uint32_t>((k + 1) % n));
}

std::vector<Vec2> Rect(Vec2 lo, Vec2 hi) {
  return {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
}

// The part of a convex polygon where Dot(p, axis) >= limit.
std::vector<Vec2> ClipHalf(const std::vector<Vec2>& poly, Vec2 axis, float limit) {
  std::vector<Vec2> out;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Vec2 a = poly[i], b = poly[(i + 1) % poly.size()];
    const float da = Vec2::Dot(a, axis) - limit, db = Vec2::Dot(b, axis) - limit;
    if (da >= 0) out.push_back(a);
    if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
  }
  return out;
}

}  // namespace

std::vector<Vec2> CircleOutline(float radius, int segments) {
  segments = std::max(segments, 3);
  std::vector<Vec2> pts;
  for (int k = 0; k < segments; ++k) pts.push_back(OnCircle(k, segments) * radius);
  return pts;
}

MeshRef Post(float radius, float height, float bevel, int segments, bool faceted) {
  MeshRef m = NewMesh("Post");
  bevel = std::clamp(bevel, 0.0f, std::min(radius, height) * 0.9f);
  const std::vector<Vec2> outline = CircleOutline(radius, segments);
  Sweep(*m, outline, {{0, 0}, {0, height - bevel}, {-bevel, height}}, !faceted);
  Cap(*m, outline, -bevel, height);
  return m;
}

MeshRef BevelBox(Vec3 size, float bevel) {
  MeshRef m = NewMesh("BevelBox");
  const Vec2 h{size.x * 0.5f, size.y * 0.5f};
  bevel = std::clamp(bevel, 0.0f, std::min({h.x, h.y, size.z}) * 0.9f);
  const std::vector<Vec2> outline = Rect(h * -1.0f, h);
  Sweep(*m, outline, {{0, 0}, {0, size.z - bevel}, {-bevel, size.z}}, false);
  Cap(*m, outline, -bevel, size.z);
  return m;
}

MeshRef Frame(Vec2 innerMin, Vec2 innerMax, float width, float height, float bevel, float base) {
  MeshRef m = NewMesh("Frame");
  bevel = std::clamp(bevel, 0.0f, std::min(width * 0.45f, height - base));
  // Walked clockwise, the rectangle's edge normals point into it, so the profile's offsets
  // run outward as negative numbers: up the inner wall, over the top, down the outer wall.
  std::vector<Vec2> outline = Rect(innerMin, innerMax);
  std::reverse(outline.begin(), outline.end());
  // The inner wall stands on the plane z = 0 (below it the frame's inside would hide it
  // anyway): its foot is then an edge of the mesh along the frame's inner outline, where the
  // renderer's edge smoothing finds it. The outer wall reaches down to `base`.
  Sweep(*m, outline,
        {{0, std::max(base, 0.0f)},
         {0, height - bevel},
         {-bevel, height},
         {bevel - width, height},
         {-width, height - bevel},
         {-width, base}},
        false);
  return m;
}

MeshRef Stripes(const std::vector<Vec2>& convexOutline, float width, float angleDeg) {
  MeshRef m = NewMesh("Stripes");
  if (convexOutline.size() < 3 || width <= 0) return m;
  const float a = angleDeg * kDeg2Rad;
  const Vec2 across{-std::sin(a), std::cos(a)};
  float lo = 1e30f, hi = -1e30f;
  for (Vec2 p : convexOutline) {
    lo = std::min(lo, Vec2::Dot(p, across));
    hi = std::max(hi, Vec2::Dot(p, across));
  }
  // A piece far wider than a stripe gets wider stripes, not thousands of them: a board's
  // pieces may be hundreds of units across.
  constexpr float kMostBands = 64;
  width = std::max(width, (hi - lo) / (2 * kMostBands));
  // Bands centred on the middle of the outline, so a piece looks the same either way round.
  const float mid = (lo + hi) * 0.5f;
  const int first = static_cast<int>(std::floor((lo - mid) / (2 * width))) - 1;
  for (int i = first; mid + (2 * i) * width - width * 0.5f < hi; ++i) {
    const float b0 = mid + (2 * i) * width - width * 0.5f, b1 = b0 + width;
    std::vector<Vec2> band = ClipHalf(convexOutline, across, b0);
    band = ClipHalf(band, across * -1.0f, -b1);
    if (band.size() < 3) continue;
    const uint32_t o = static_cast<uint32_t>(m->vertices.size());
    for (Vec2 p : band) Add(*m, {p.x, p.y, 0}, {0, 0, 1}, {0, 0});
    for (uint32_t k = 1; k + 1 < band.size(); ++k) Tri(*m, o, o + k, o + k + 1);
  }
  return m;
}

}  // namespace engine::primitives
