// The renderer's edge smoothing, drawn through the real OpenGL path (SDL's offscreen
// driver): pixels on a straight edge must come out as the share of a 4 x 4 grid of points in
// the pixel that the shape covers (what the picture drawn at 4x size and averaged shows),
// which is known exactly for a flat square seen straight from above.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "engine/math/quat.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "platform/front_end.h"
#include "platform/renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then (see render_test.cpp).
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kW = 64, kH = 64;

// Share of the 4 x 4 points (i + 0.5) / 4 of pixel (x, y) inside a square of side 2 * half
// centred at (cx, cy) and turned by `degrees`. One world unit is one pixel in these pictures.
float Coverage(int x, int y, float cx, float cy, float half, float degrees) {
  const float a = -degrees * 0.017453292f, c = std::cos(a), s = std::sin(a);
  int in = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const float px = static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / 4 - cx - kW / 2.0f;
      const float py = static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / 4 - cy - kH / 2.0f;
      const float u = px * c - py * s, v = px * s + py * c;
      in += std::fabs(u) < half && std::fabs(v) < half;
    }
  return static_cast<float>(in) / 16.0f;
}

struct Picture {
  bool drawn = false;
  std::vector<uint8_t> rgba;
};

// One frame of what `build` puts in a fresh world, drawn offscreen with `aa`; not drawn when
// no OpenGL context can be had.
Picture Draw(platform::AntiAliasing aa, const std::function<void(platform::FrontEnd&)>& build) {
  Picture p;
  platform::FrontEndOptions o;
  o.offscreen = true;
  o.width = kW;
  o.height = kH;
  o.antiAliasing = aa;
  std::string why;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(o, &why);
  if (!fe) return p;
  engine::World world;
  fe->Attach(world);
  build(*fe);
  fe->Frame(1.0f / 60);
  int w = 0, h = 0;
  p.rgba = fe->ReadView(&w, &h);
  p.drawn = w == kW && h == kH;
  fe->Detach();
  return p;
}

// A white mesh, unlit, on black, seen straight from above.
Picture DrawFromAbove(platform::AntiAliasing aa, const engine::MeshRef& mesh, Vec3 at,
                      float degrees) {
  return Draw(aa, [&](platform::FrontEnd& fe) {
    fe.renderer().light.color = Color::Black();
    fe.renderer().light.ambient = Color::White();
    fe.renderer().light.specular = 0;
    fe.renderer().background = Color::Black();
    // Far above with a narrow field: nearly parallel rays, one world unit a pixel.
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, 100});
    cam->AddComponent<engine::Camera>()->fieldOfView = 2 * std::atan(kH / 2.0f / 100) * 57.29578f;
    GameObject* shape = GameObject::Create("Shape");
    shape->transform()->SetPosition(at);
    shape->transform()->SetRotation(engine::Quat::Euler({0, 0, degrees}));
    shape->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    auto mat = std::make_shared<engine::Material>();
    mat->color = Color::White();
    shape->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
  });
}

Picture DrawSquare(platform::AntiAliasing aa, float cx, float cy, float half, float degrees) {
  auto m = std::make_shared<engine::Mesh>();
  m->vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
  m->normals.assign(4, {0, 0, 1});
  m->subMeshes = {{0, 1, 2, 0, 2, 3}};
  return DrawFromAbove(aa, m, {cx, cy, 0}, degrees);
}

struct EdgeError {
  float mean = 0, worst = 0;
  int pixels = 0;
};

// Over the pixels a side of the square crosses, away from its corners (where two edges
// share a pixel and no single edge tells its coverage).
EdgeError Measure(const Picture& p, float cx, float cy, float half, float degrees) {
  EdgeError e;
  const float a = degrees * 0.017453292f;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const float cover = Coverage(x, y, cx, cy, half, degrees);
      if (cover <= 0.02f || cover >= 0.98f) continue;
      bool nearCorner = false;
      for (float sx : {-1.0f, 1.0f})
        for (float sy : {-1.0f, 1.0f}) {
          const float kx = cx + kW / 2.0f + half * (sx * std::cos(a) - sy * std::sin(a));
          const float ky = cy + kH / 2.0f + half * (sx * std::sin(a) + sy * std::cos(a));
          nearCorner = nearCorner || std::hypot(x + 0.5f - kx, y + 0.5f - ky) < 2.0f;
        }
      if (nearCorner) continue;
      const float got = p.rgba[(static_cast<size_t>(y) * kW + x) * 4 + 1] / 255.0f;
      e.worst = std::max(e.worst, std::fabs(got - cover));
      e.mean += std::fabs(got - cover);
      ++e.pixels;
    }
  if (e.pixels) e.mean /= static_cast<float>(e.pixels);
  return e;
}

TEST(EdgeSmoothingTest, EdgePixelsTakeTheShareOfTheirGridPointsTheShapeCovers) {
  // A turned side leaves a pixel here and there whose corner it clips drawn as it was (the
  // line is drawn through one pixel a column or row), one grid point off: `worst` allows that.
  struct Case {
    float cx, cy, half, degrees, worst;
  };
  const Case cases[] = {
      {0.3f, -0.2f, 17.35f, 0, 0.02f},
      {0.3f, -0.2f, 17.35f, 17, 0.07f},
      {0.3f, -0.2f, 17.35f, 40, 0.07f},
      // Every side a third of a pixel into its pixels: a quarter of the grid's points, where
      // the exact area would be a third.
      {0, 0, 17 + 1 / 3.0f, 0, 0.02f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "half " << c.half << ", " << c.degrees << " degrees");
    const Picture edges = DrawSquare(platform::AntiAliasing::Edges, c.cx, c.cy, c.half, c.degrees);
    if (!edges.drawn) GTEST_SKIP() << "no OpenGL context could be created";
    const Picture none = DrawSquare(platform::AntiAliasing::None, c.cx, c.cy, c.half, c.degrees);
    const EdgeError smooth = Measure(edges, c.cx, c.cy, c.half, c.degrees);
    const EdgeError hard = Measure(none, c.cx, c.cy, c.half, c.degrees);
    ASSERT_GT(smooth.pixels, 60);  // at least two sides
    EXPECT_LT(smooth.mean, 0.03f);
    EXPECT_LT(smooth.worst, c.worst);
    EXPECT_GT(hard.mean, 0.15f);  // the picture without it does show stairs
  }
}

// A flat face with a steep strip beyond a crease, the strip narrower than a pixel as seen
// (a wall's side at its foot, seen from above): the pixel across the crease lies past the
// strip and shows the background, so the crease's pixel must not take it for the strip.
TEST(EdgeSmoothingTest, AStripNarrowerThanAPixelBeyondACreaseIsNotTakenForWhatLiesPastIt) {
  // The crease at x = 0.6 (column 32 of the picture, 0.6 into it); the strip falls 60
  // degrees to x = 1.2, z = -1.04, which the eye 100 above sees at column 33, 0.19 into it.
  const float crease = 0.6f, end = 1.2f, drop = -1.04f;
  auto m = std::make_shared<engine::Mesh>();
  m->vertices = {{-12, -10, 0},    {crease, -10, 0}, {crease, 10, 0}, {-12, 10, 0},
                 {crease, -10, 0}, {end, -10, drop}, {end, 10, drop}, {crease, 10, 0}};
  m->normals = {{0, 0, 1},        {0, 0, 1},        {0, 0, 1},        {0, 0, 1},
                {0.87f, 0, 0.5f}, {0.87f, 0, 0.5f}, {0.87f, 0, 0.5f}, {0.87f, 0, 0.5f}};
  m->subMeshes = {{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}};
  const Picture p = DrawFromAbove(platform::AntiAliasing::Edges, m, {0, 0, 0}, 0);
  if (!p.drawn) GTEST_SKIP() << "no OpenGL context could be created";
  auto at = [&](int x, int y) {
    return p.rgba[(static_cast<size_t>(y) * kW + x) * 4 + 1] / 255.0f;
  };
  // Of the 4 x 4 points, column 32 has all on the face or the strip, column 33 one in four.
  for (int y = 26; y < 38; ++y) {
    SCOPED_TRACE(y);
    EXPECT_NEAR(at(32, y), 1.0f, 0.02f);
    EXPECT_NEAR(at(33, y), 0.25f, 0.02f);
  }
}

// A white panel on the canvas, its sides at fractional pixels: the pixels its sides cross
// take the share of them it covers (its exact area: the canvas's own coverage, not the
// scene's edge lines); without the smoothing they are all or nothing.
TEST(EdgeSmoothingTest, CanvasPanelsSidesTakeTheFractionOfThePixelTheyCover) {
  const engine::Rect panel{10.3f, 20.6f, 30.45f, 17.2f};  // screen pixels from the bottom-left
  auto draw = [&](platform::AntiAliasing aa) {
    return Draw(aa, [&](platform::FrontEnd& fe) {
      fe.renderer().background = Color::Black();
      GameObject* canvas = GameObject::Create("Canvas");
      auto* c = canvas->AddComponent<engine::Canvas>();
      c->referenceResolution = {kW, kH};  // canvas units are screen pixels
      canvas->AddComponent<engine::RectTransform>();
      GameObject* img = GameObject::Create("Panel", canvas->transform());
      auto* rt = img->AddComponent<engine::RectTransform>();
      rt->SetAnchors({0, 0}, {0, 0});
      rt->SetPivot({0, 0});
      rt->SetAnchoredPosition({panel.x, panel.y});
      rt->SetSizeDelta({panel.width, panel.height});
      img->AddComponent<engine::Image>()->color = Color::White();
    });
  };
  auto cover = [&](int x, int y) {
    auto overlap = [](float lo, float hi, float a, float b) {
      return std::clamp(std::min(hi, b) - std::max(lo, a), 0.0f, 1.0f);
    };
    return overlap(panel.x, panel.x + panel.width, static_cast<float>(x), x + 1.0f) *
           overlap(panel.y, panel.y + panel.height, static_cast<float>(y), y + 1.0f);
  };
  auto worstOnSides = [&](const Picture& p) {
    float worst = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const float want = cover(x, y);
        if (want <= 0.02f || want >= 0.98f) continue;
        const float got = p.rgba[(static_cast<size_t>(y) * kW + x) * 4 + 1] / 255.0f;
        worst = std::max(worst, std::fabs(got - want));
      }
    return worst;
  };
  const Picture smooth = draw(platform::AntiAliasing::Edges);
  if (!smooth.drawn) GTEST_SKIP() << "no OpenGL context could be created";
  EXPECT_LT(worstOnSides(smooth), 0.02f);
  EXPECT_GT(worstOnSides(draw(platform::AntiAliasing::None)), 0.3f);
}

}  // namespace
