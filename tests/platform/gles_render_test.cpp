// The browser build draws with WebGL 2, which takes only GLSL ES 300. Every shader the
// renderer has is built here in an OpenGL ES 3.0 context as well, and the same small scene
// drawn in both kinds of context must come out alike.
#include <gtest/gtest.h>

#include <cstdlib>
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
#include "engine/gfx/sprite.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/front_end.h"
#include "platform/renderer.h"

#if defined(__SANITIZE_ADDRESS__)
// As in render_test.cpp: Mesa's own end-of-process allocations are not ours to report.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kW = 90, kH = 160;

GameObject* Square(const char* name, Vec3 at, Color color, bool perVertex,
                   const std::string& texture) {
  auto m = std::make_shared<engine::Mesh>();
  // Tessellated, so per-vertex lighting has vertices to light across the square.
  constexpr int kCells = 4;
  for (int y = 0; y <= kCells; ++y)
    for (int x = 0; x <= kCells; ++x) {
      m->vertices.push_back({-1 + 2.0f * x / kCells, -1 + 2.0f * y / kCells, 0});
      m->normals.push_back({0, 0, 1});
      m->uv.push_back({static_cast<float>(x) / kCells, static_cast<float>(y) / kCells});
    }
  std::vector<uint32_t> tris;
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) {
      const uint32_t a = y * (kCells + 1) + x, b = a + 1, c = a + kCells + 1, d = c + 1;
      tris.insert(tris.end(), {a, b, d, a, d, c});
    }
  m->subMeshes = {tris};
  GameObject* o = GameObject::Create(name);
  o->transform()->SetPosition(at);
  o->AddComponent<engine::MeshFilter>()->SetMesh(std::move(m));
  auto mat = std::make_shared<engine::Material>();
  mat->color = color;
  mat->perVertexLighting = perVertex;
  mat->texture = texture;
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
  return o;
}

// Every program: meshes lit per pixel, per vertex and textured, a canvas picture and text.
void BuildScene() {
  GameObject* cam = GameObject::Create("Camera");
  cam->transform()->SetPosition({0, 0, 10});
  cam->AddComponent<engine::Camera>()->fieldOfView = 60;
  Square("PerPixel", {-1.5f, 2.5f, 0}, Color::Red(), false, "");
  Square("PerVertex", {1.5f, 2.5f, 0}, {0, 1, 0, 1}, true, "");
  Square("Textured", {0, -0.5f, 0}, Color::White(), false, "UI/rounded");

  GameObject* canvasObj = GameObject::Create("Canvas");
  auto* canvas = canvasObj->AddComponent<engine::Canvas>();
  canvas->referenceResolution = {static_cast<float>(kW), static_cast<float>(kH)};
  canvasObj->AddComponent<engine::RectTransform>();
  GameObject* pic = GameObject::Create("Picture", canvasObj->transform());
  auto* prt = pic->AddComponent<engine::RectTransform>();
  prt->SetAnchors({0, 0}, {0, 0});
  prt->SetPivot({0, 0});
  prt->SetSizeDelta({40, 40});
  auto* img = pic->AddComponent<engine::Image>();
  auto sprite = std::make_shared<engine::Sprite>();
  sprite->name = "circle";
  sprite->texture = "UI/circle";
  sprite->width = sprite->height = 64;
  img->sprite = sprite;
  img->color = {0, 0, 1, 1};
  GameObject* label = GameObject::Create("Label", canvasObj->transform());
  auto* lrt = label->AddComponent<engine::RectTransform>();
  lrt->SetAnchors({1, 0}, {1, 0});
  lrt->SetPivot({1, 0});
  lrt->SetSizeDelta({45, 40});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "88";
  text->fontSize = 30;
  text->color = {1, 1, 0, 1};
  text->alignment = engine::TextAnchor::MiddleCenter;
}

struct Picture {
  bool opened = false;
  std::string why;
  std::vector<uint8_t> pixels;
};

Picture Draw(bool gles) {
  Picture out;
  engine::World world;
  platform::FrontEndOptions o;
  o.offscreen = true;
  o.width = kW;
  o.height = kH;
  o.gles = gles;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(o, &out.why);
  if (!fe) return out;
  out.opened = true;
  fe->Attach(world);
  fe->renderer().light.direction = {-0.3f, -0.4f, -1};
  fe->renderer().light.color = Color::White();
  fe->renderer().light.ambient = {0.2f, 0.2f, 0.2f, 1};
  fe->renderer().light.specular = 0.5f;
  fe->renderer().background = {0.1f, 0.1f, 0.1f, 1};
  BuildScene();
  fe->Frame(1.0f / 60);
  int w = 0, h = 0;
  out.pixels = fe->ReadView(&w, &h);
  fe->Detach();
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  return out;
}

TEST(GlesRenderTest, EveryShaderBuildsForGlslEsAndDrawsAsOnDesktopGl) {
  const Picture desktop = Draw(false);
  if (!desktop.opened) GTEST_SKIP() << "no OpenGL context could be created: " << desktop.why;
  const Picture es = Draw(true);
  // The shaders failing to build is the fault this test is for; only a missing ES driver
  // is a reason to skip.
  if (!es.opened && es.why.find("no OpenGL ES 3.0 context") != std::string::npos)
    GTEST_SKIP() << es.why;
  ASSERT_TRUE(es.opened) << es.why;
  ASSERT_EQ(es.pixels.size(), desktop.pixels.size());

  int background = 0, differing = 0;
  for (size_t i = 0; i < desktop.pixels.size(); i += 4) {
    int diff = 0;
    for (size_t c = 0; c < 3; ++c)
      diff = std::max(diff, std::abs(desktop.pixels[i + c] - es.pixels[i + c]));
    differing += diff > 12;
    background +=
        std::abs(desktop.pixels[i] - 26) <= 2 && std::abs(desktop.pixels[i + 2] - 26) <= 2;
  }
  const int total = kW * kH;
  // Something of every piece was drawn, not just the clear colour...
  EXPECT_LT(background, total * 3 / 4);
  // ...and the ES picture is the desktop one, up to rounding along edges.
  EXPECT_LT(differing, total / 100) << differing << " of " << total << " pixels differ";
}

}  // namespace
