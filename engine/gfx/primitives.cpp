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

}  // namespace engine::primitives
