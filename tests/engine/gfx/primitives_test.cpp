#include "engine/gfx/primitives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

using engine::Vec2;
using engine::Vec3;
namespace prim = engine::primitives;

namespace {

// Distance of p outside a convex counter-clockwise outline (negative inside).
float OutsideOf(const std::vector<Vec2>& outline, Vec2 p) {
  float d = -1e30f;
  for (size_t k = 0; k < outline.size(); ++k) {
    const Vec2 a = outline[k], b = outline[(k + 1) % outline.size()];
    const Vec2 n = Vec2{b.y - a.y, a.x - b.x}.Normalized();
    d = std::max(d, Vec2::Dot(p - a, n));
  }
  return d;
}

// Every face of a closed solid's skin must face out of it: a step along the face's normal
// from its middle leaves the solid, a step against it enters. The renderer shades by these
// normals, so one turned inward draws that face dark or lit from the wrong side.
void ExpectFacesOutward(const engine::Mesh& m, const std::function<bool(Vec3)>& inside) {
  const auto& tris = m.subMeshes.at(0);
  ASSERT_FALSE(tris.empty());
  int wrong = 0;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const Vec3 a = m.vertices[tris[t]], b = m.vertices[tris[t + 1]], c = m.vertices[tris[t + 2]];
    const Vec3 n =
        (m.normals[tris[t]] + m.normals[tris[t + 1]] + m.normals[tris[t + 2]]).Normalized();
    if (Vec3::Cross(b - a, c - a).Length() < 1e-7f) continue;  // a sliver has no middle
    const Vec3 mid = (a + b + c) * (1.0f / 3);
    const float step = 2e-3f;
    if (inside(mid + n * step) || !inside(mid - n * step)) ++wrong;
  }
  EXPECT_EQ(wrong, 0);
}

TEST(Primitives, SweptSolidsFaceOutwardEverywhere) {
  constexpr float r = 0.3f, h = 0.5f, b = 0.06f;
  // Below the bevel a side stands straight; over it the solid narrows by the height gained.
  auto narrowing = [](float z) { return std::max(0.0f, z - (h - b)); };
  struct Case {
    std::string name;
    engine::MeshRef mesh;
    std::function<bool(Vec3)> inside;
  };
  const auto round = prim::CircleOutline(r, 24), hex = prim::CircleOutline(r, 6);
  const std::vector<Vec2> box = {{-0.4f, -0.2f}, {0.4f, -0.2f}, {0.4f, 0.2f}, {-0.4f, 0.2f}};
  auto inPost = [&](const std::vector<Vec2>& outline) {
    return [&outline, narrowing](Vec3 p) {
      return p.z > 0 && p.z < h && OutsideOf(outline, p.xy()) < -narrowing(p.z);
    };
  };
  // A frame 0.2 wide round the rectangle [-1, 1] x [-2, 2], from z = -0.05 up to h.
  auto inFrame = [narrowing](Vec3 p) {
    const float out = std::max(std::abs(p.x) - 1, std::abs(p.y) - 2);
    return p.z > -0.05f && p.z < h && out > narrowing(p.z) && out < 0.2f - narrowing(p.z);
  };
  const Case cases[] = {
      {"round post", prim::Post(r, h, b, 24), inPost(round)},
      {"faceted post", prim::Post(r, h, b, 6, true), inPost(hex)},
      {"bevelled box", prim::BevelBox({0.8f, 0.4f, h}, b), inPost(box)},
      {"frame", prim::Frame({-1, -2}, {1, 2}, 0.2f, h, b, -0.05f), inFrame},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectFacesOutward(*c.mesh, c.inside);
  }
}

// Hazard stripes stay on the piece's top and cover about half of it, whatever its shape.
TEST(Primitives, StripesCoverHalfTheOutlineAndStayInsideIt) {
  const std::vector<Vec2> square = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  const auto disc = prim::CircleOutline(0.4f, 32);
  for (const auto* outline : {&square, &disc}) {
    float area = 0, full = 0;
    for (size_t k = 0; k < outline->size(); ++k) {
      const Vec2 a = (*outline)[k], b = (*outline)[(k + 1) % outline->size()];
      full += (a.x * b.y - b.x * a.y) * 0.5f;
    }
    const engine::MeshRef m = prim::Stripes(*outline, 0.1f, 45);
    const auto& tris = m->subMeshes.at(0);
    ASSERT_FALSE(tris.empty());
    for (const Vec3& v : m->vertices) EXPECT_LT(OutsideOf(*outline, v.xy()), 1e-5f);
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
      const Vec3 a = m->vertices[tris[t]], b = m->vertices[tris[t + 1]],
                 c = m->vertices[tris[t + 2]];
      area += std::abs(Vec3::Cross(b - a, c - a).z) * 0.5f;
    }
    EXPECT_NEAR(area / full, 0.5f, 0.1f);
  }
}

}  // namespace
