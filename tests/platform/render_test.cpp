// Draws small scenes built here through the real OpenGL path (SDL's offscreen driver) and
// checks the pixels that come back.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/front_end.h"
#include "platform/gl.h"
#include "platform/renderer.h"
#include "platform/text_cache.h"
#include "platform/text_sizing.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then, so the leak checker cannot tell them from ours: it stays off in this program (the
// other address checks stay on; our own code is leak-checked by every other test).
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

constexpr int kW = 90, kH = 160;

engine::MeshRef Square(float half) {
  auto m = std::make_shared<engine::Mesh>();
  m->vertices = {{-half, -half, 0}, {half, -half, 0}, {half, half, 0}, {-half, half, 0}};
  m->normals.assign(4, {0, 0, 1});
  m->subMeshes = {{0, 1, 2, 0, 2, 3}};
  return m;
}

GameObject* MeshObject(const char* name, Vec3 at, engine::MeshRef mesh, Color color) {
  GameObject* o = GameObject::Create(name);
  o->transform()->SetPosition(at);
  o->AddComponent<engine::MeshFilter>()->SetMesh(std::move(mesh));
  auto mat = std::make_shared<engine::Material>();
  mat->color = color;
  o->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(mat);
  return o;
}

struct Pixel {
  int r, g, b;
};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::FrontEndOptions o;
    o.offscreen = true;
    o.width = kW;
    o.height = kH;
    std::string why;
    fe_ = platform::FrontEnd::Open(o, &why);
    if (!fe_) GTEST_SKIP() << "no OpenGL context could be created: " << why;
    fe_->Attach(world_);
    // Plain light straight down the view so colours come back predictable.
    fe_->renderer().light.direction = {0, 0, -1};
    fe_->renderer().light.color = Color::White();
    fe_->renderer().light.ambient = Color::Black();
    fe_->renderer().light.specular = 0;
    fe_->renderer().background = {0.1f, 0.1f, 0.1f, 1};
    GameObject* cam = GameObject::Create("Camera");
    cam->transform()->SetPosition({0, 0, 10});
    cam->AddComponent<engine::Camera>()->fieldOfView = 60;
  }
  void TearDown() override { fe_.reset(); }

  void Draw() {
    fe_->Frame(1.0f / 60);
    int w = 0, h = 0;
    pixels_ = fe_->ReadView(&w, &h);
    ASSERT_EQ(w, kW);
    ASSERT_EQ(h, kH);
  }
  // (x, y) from the bottom-left.
  Pixel At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * kW + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2]};
  }
  int Count(bool (*match)(Pixel)) const {
    int n = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) n += match(At(x, y));
    return n;
  }
  // A canvas laid out at the view's own size, so canvas units are pixels.
  static GameObject* MakeCanvas() {
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<engine::Canvas>()->referenceResolution = {static_cast<float>(kW),
                                                                      static_cast<float>(kH)};
    canvasObj->AddComponent<engine::RectTransform>();
    return canvasObj;
  }
  struct Split {
    int inside = 0, outside = 0;
  };
  // Yellow text pixels inside the box [x0, x1) x [y0, y1) (from the bottom-left) and outside it.
  Split YellowText(int x0, int x1, int y0, int y1) const {
    Split n;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const Pixel p = At(x, y);
        if (!(p.r > 150 && p.g > 150 && p.b < 80)) continue;
        (x >= x0 && x < x1 && y >= y0 && y < y1 ? n.inside : n.outside) += 1;
      }
    return n;
  }

  engine::World world_;
  std::unique_ptr<platform::FrontEnd> fe_;
  std::vector<uint8_t> pixels_;
};

bool Reddish(Pixel p) {
  return p.r > 180 && p.g < 60 && p.b < 60;
}
bool Bluish(Pixel p) {
  return p.b > 180 && p.r < 60 && p.g < 60;
}
bool Greenish(Pixel p) {
  return p.g > 180 && p.r < 60 && p.b < 60;
}

TEST_F(RenderTest, TwoColouredMeshesAppearWhereTheirObjectsStand) {
  MeshObject("Red", {-1.5f, 2, 0}, Square(1), Color::Red());
  MeshObject("Blue", {1.5f, -2, 0}, Square(1), {0, 0, 1, 1});
  Draw();
  EXPECT_GT(Count(Reddish), 100);
  EXPECT_GT(Count(Bluish), 100);
  // Red stands upper left, blue lower right (screen y grows upwards).
  EXPECT_TRUE(Reddish(At(kW / 4, kH * 5 / 8)));
  EXPECT_TRUE(Bluish(At(kW * 3 / 4, kH * 3 / 8)));
  // The rest is the background, so the picture is not one flat colour.
  const Pixel corner = At(1, 1);
  EXPECT_NEAR(corner.r, 26, 3);
  EXPECT_NEAR(corner.b, 26, 3);
}

TEST_F(RenderTest, NearerMeshHidesFartherOneWhateverTheCreationOrder) {
  MeshObject("Near", {0, 0, 1}, Square(1), {0, 1, 0, 1});
  MeshObject("Far", {0, 0, 0}, Square(2), Color::Red());
  Draw();
  EXPECT_TRUE(Greenish(At(kW / 2, kH / 2)));
  EXPECT_GT(Count(Reddish), 50);  // the far one still shows around it
}

TEST_F(RenderTest, ChangedMeshIsDrawnAnewFromTheSameBuffers) {
  GameObject* o = MeshObject("Moving", {0, 0, 0}, Square(0.5f), Color::Red());
  Draw();
  ASSERT_TRUE(Reddish(At(kW / 2, kH / 2)));
  const uint64_t allocations = fe_->renderer().meshes().allocations();

  // Shift the same mesh right without growing it, as a rope tube rebuilt each frame does.
  engine::MeshRef mesh = o->GetComponent<engine::MeshFilter>()->sharedMesh;
  for (auto& v : mesh->vertices) v.x += 3;
  mesh->MarkChanged();
  Draw();
  EXPECT_FALSE(Reddish(At(kW / 2, kH / 2)));
  EXPECT_GT(Count(Reddish), 30);
  EXPECT_EQ(fe_->renderer().meshes().allocations(), allocations);

  // A content change without a version bump is not uploaded: the front end trusts it.
  for (auto& v : mesh->vertices) v.x -= 3;
  Draw();
  EXPECT_FALSE(Reddish(At(kW / 2, kH / 2)));
}

TEST_F(RenderTest, TheWindowShowsTheFrameAsDrawn) {
  // Corners told apart, so a picture shown flipped, shifted or stale cannot pass. The first
  // frame is copied into the window one way, later ones another: the pieces swap corners
  // between the two.
  GameObject* red = MeshObject("Red", {-1.5f, 2, 0}, Square(1), Color::Red());
  GameObject* blue = MeshObject("Blue", {1.5f, -2, 0}, Square(1), {0, 0, 1, 1});
  fe_->SetMeasureGpu(true);  // an offscreen front end then copies each frame into the window
  for (int frame = 1; frame <= 2; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == 2) {
      red->transform()->SetPosition({1.5f, -2, 0});
      blue->transform()->SetPosition({-1.5f, 2, 0});
    }
    Draw();
    std::vector<uint8_t> shown(pixels_.size());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kW, kH, GL_RGBA, GL_UNSIGNED_BYTE, shown.data());
    ASSERT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    int differing = 0;
    for (size_t i = 0; i < pixels_.size(); i += 4)
      differing += shown[i] != pixels_[i] || shown[i + 1] != pixels_[i + 1] ||
                   shown[i + 2] != pixels_[i + 2];
    EXPECT_EQ(differing, 0);
    const bool swapped = frame == 2;
    EXPECT_TRUE((swapped ? Bluish : Reddish)(At(kW / 4, kH * 3 / 4)));
    EXPECT_TRUE((swapped ? Reddish : Bluish)(At(kW * 3 / 4, kH / 4)));
  }
}

TEST_F(RenderTest, CanvasImagesDrawOverTheSceneAndFillLeavesTheRestUncovered) {
  MeshObject("Red", {0, 0, 0}, Square(10), Color::Red());  // fills the whole view
  GameObject* canvasObj = MakeCanvas();
  GameObject* bar = GameObject::Create("Bar", canvasObj->transform());
  auto* rt = bar->AddComponent<engine::RectTransform>();
  rt->SetAnchors({0, 0}, {1, 0});
  rt->SetPivot({0.5f, 0});
  rt->SetSizeDelta({0, 40});
  auto* img = bar->AddComponent<engine::Image>();
  img->color = {0, 1, 0, 1};
  img->type = engine::Image::Type::Filled;
  img->fillMethod = engine::Image::FillMethod::Horizontal;
  img->SetFillAmount(0.5f);
  Draw();
  EXPECT_TRUE(Greenish(At(kW / 4, 20)));     // filled half of the bar
  EXPECT_TRUE(Reddish(At(kW * 3 / 4, 20)));  // unfilled half shows the scene
  EXPECT_TRUE(Reddish(At(kW / 2, kH * 3 / 4)));
}

TEST_F(RenderTest, TextLeavesGlyphsInsideItsRectangle) {
  GameObject* canvasObj = MakeCanvas();
  GameObject* label = GameObject::Create("Label", canvasObj->transform());
  auto* rt = label->AddComponent<engine::RectTransform>();
  rt->SetSizeDelta({80, 40});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "88";
  text->fontSize = 30;
  text->color = {1, 1, 0, 1};
  text->alignment = engine::TextAnchor::MiddleCenter;
  Draw();
  const Split n = YellowText(5, 85, 60, 100);
  EXPECT_GT(n.inside, 40);
  EXPECT_EQ(n.outside, 0);
}

// Under a parent scaled to half (the HUD's level row), the glyphs shrink with the rectangle:
// "123" stays on one line inside it rather than wrapping out of it at full size.
TEST_F(RenderTest, TextShrinksWithItsParentsScale) {
  GameObject* canvasObj = MakeCanvas();
  GameObject* row = GameObject::Create("Row", canvasObj->transform());
  row->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 40});
  row->transform()->SetLocalScale({0.5f, 0.5f, 1});
  GameObject* label = GameObject::Create("Label", row->transform());
  label->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 40});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "123";
  text->fontSize = 30;
  text->color = {1, 1, 0, 1};
  text->alignment = engine::TextAnchor::MiddleCenter;
  Draw();
  const Split n = YellowText(25, 65, 70, 90);  // the half-size rectangle
  EXPECT_GT(n.inside, 20);
  EXPECT_EQ(n.outside, 0);
}

std::vector<uint8_t> TexturePixels(const platform::Texture& t) {
  std::vector<uint8_t> px(static_cast<size_t>(t.width) * t.height * 4);
  glBindTexture(GL_TEXTURE_2D, t.id);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindTexture(GL_TEXTURE_2D, 0);
  return px;
}

// Texts prepared on a thread with no OpenGL context come out of the renderer's cache as the
// very textures it would have drawn itself; a text nobody prepared is still drawn.
TEST_F(RenderTest, APreparedTextIsTheTextureTheCacheWouldHaveMade) {
  struct Case {
    std::string text;
    int pixelSize;
    bool bold;
    std::string font;
    int wrapWidth;
  } cases[] = {
      {"88", 30, false, "", 0},
      {"LEVEL 12", 24, true, "", 0},
      {"Follow the finger", 17, false, "", 60},  // wrapped onto lines of its own
      {"1", 14, false, "DejaVu Sans Mono", 41},
  };
  platform::TextCache prepared;
  std::thread([&] {
    for (const Case& c : cases) prepared.Prepare(c.text, c.pixelSize, c.bold, c.font, c.wrapWidth);
    prepared.Prepare("never drawn", 20, false, "", 0);
  }).join();
  platform::TextCache& cache = fe_->renderer().texts();
  cache.Take(prepared);
  ASSERT_EQ(cache.prepared(), std::size(cases) + 1);
  platform::TextCache direct;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const platform::Texture& got = cache.Get(c.text, c.pixelSize, c.bold, c.font, c.wrapWidth, 0);
    const platform::Texture& want = direct.Get(c.text, c.pixelSize, c.bold, c.font, c.wrapWidth, 0);
    ASSERT_NE(got.id, 0u);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_TRUE(TexturePixels(got) == TexturePixels(want));
  }
  EXPECT_EQ(cache.drawn(), 0) << "every text was taken as prepared";
  EXPECT_EQ(cache.prepared(), 1u);
  EXPECT_GT(cache.Get("Follow the finger", 17, false, "", 0, 0).width,
            cache.Get("Follow the finger", 17, false, "", 60, 0).width)
      << "another wrap width is another text";
  EXPECT_NE(cache.Get("77", 30, false, "", 0, 0).id, 0u);
  EXPECT_EQ(cache.drawn(), 2);
  cache.Collect(1);
  EXPECT_EQ(cache.prepared(), 0u) << "a prepared text no frame drew is let go";
}

// The texts a canvas shows are prepared at the sizes the frame draws them at (a text under
// a half-scaled row among them), so the frame finds every one ready and draws it as before.
TEST_F(RenderTest, CanvasTextsPreparedForAFrameAreAllFoundByIt) {
  GameObject* canvasObj = MakeCanvas();
  GameObject* label = GameObject::Create("Label", canvasObj->transform());
  auto* labelRect = label->AddComponent<engine::RectTransform>();
  labelRect->SetSizeDelta({80, 40});
  labelRect->SetAnchoredPosition({0, 40});
  auto* big = label->AddComponent<engine::Text>();
  big->text = "88";
  big->fontSize = 30;
  big->bold = true;
  big->color = {1, 1, 0, 1};
  big->alignment = engine::TextAnchor::MiddleCenter;
  GameObject* row = GameObject::Create("Row", canvasObj->transform());
  auto* rowRect = row->AddComponent<engine::RectTransform>();
  rowRect->SetSizeDelta({80, 40});
  rowRect->SetAnchoredPosition({0, -40});
  row->transform()->SetLocalScale({0.5f, 0.5f, 1});
  GameObject* small = GameObject::Create("Small", row->transform());
  small->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 40});
  auto* txt = small->AddComponent<engine::Text>();
  txt->text = "123";
  txt->fontSize = 30;
  txt->color = {1, 1, 0, 1};
  txt->alignment = engine::TextAnchor::MiddleCenter;
  GameObject* hidden = GameObject::Create("Hidden", canvasObj->transform());
  hidden->AddComponent<engine::RectTransform>()->SetSizeDelta({80, 40});
  hidden->AddComponent<engine::Text>()->text = "off";
  hidden->SetActive(false);

  platform::TextCache prepared;
  std::thread([&] { platform::PrepareCanvasTexts(world_, prepared); }).join();
  EXPECT_EQ(prepared.prepared(), 2u) << "the switched-off text is not among them";
  platform::TextCache& cache = fe_->renderer().texts();
  cache.Take(prepared);
  Draw();
  EXPECT_EQ(cache.drawn(), 0) << "a text was drawn again rather than taken as prepared";
  EXPECT_EQ(cache.prepared(), 0u);
  EXPECT_EQ(cache.size(), 2u);
  const Split top = YellowText(5, 85, 100, 140), bottom = YellowText(25, 65, 30, 50);
  EXPECT_GT(top.inside, 40);
  EXPECT_GT(bottom.inside, 10);
  EXPECT_EQ(top.outside, bottom.inside) << "glyphs outside both rectangles";
}

// The game starts building its scene from this call: once, with the window open, and
// before Open returns, told the view the first frame is drawn in (the game lays its first
// texts out for it). A window the desktop has to shrink gets a view of its own size.
TEST(FrontEndOpen, TellsOnceThatTheWindowIsOpenAndItsView) {
  for (const bool offscreen : {true, false}) {
    SCOPED_TRACE(offscreen ? "offscreen" : "window");
    platform::FrontEndOptions o;
    o.offscreen = offscreen;
    o.width = offscreen ? kW : 540;
    o.height = offscreen ? kH : 960;
    int calls = 0;
    bool videoUp = false;
    platform::PixelRect told;
    o.windowOpen = [&](platform::PixelRect view) {
      ++calls;
      videoUp = SDL_WasInit(SDL_INIT_VIDEO) != 0;
      told = view;
    };
    std::string why;
    std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(o, &why);
    if (!fe) GTEST_SKIP() << "no OpenGL context could be created: " << why;
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(videoUp);
    EXPECT_TRUE(told == fe->view()) << told.width << "x" << told.height << " told, "
                                    << fe->view().width << "x" << fe->view().height << " drawn";
    EXPECT_GT(told.width, 0);
  }
}

}  // namespace
