#include <gtest/gtest.h>

#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/physics/physics3d.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  World world;
  CameraTest() { world.device().SetScreen(1080, 1920); }
  Camera* MakeCamera(Vec3 pos, Vec3 euler = {}) {
    GameObject* o = GameObject::Create("GameCamera");
    o->transform()->SetPosition(pos);
    o->transform()->SetLocalEulerAngles(euler);
    return o->AddComponent<Camera>();
  }
};

TEST_F(CameraTest, ACameraAboveTheBoardLooksDownMinusZ) {
  Camera* cam = MakeCamera({0, 0, 10});
  Ray centre = cam->ScreenPointToRay({540, 960});
  EXPECT_NEAR(centre.origin.z, 10 - cam->nearClipPlane, 1e-4f);
  EXPECT_NEAR(centre.direction.z, -1, 1e-6f);
  EXPECT_NEAR(centre.direction.x, 0, 1e-6f);

  // The pointer ray of the controller: through the screen onto the ground plane.
  GameObject* ground = GameObject::Create("Ground");
  ground->SetLayer(Layers::NameToLayer("Ground"));
  ground->AddComponent<PlaneCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay({1080, 1920}), hit, kMaxFloat,
                               Layers::GetMask({"Ground"})));
  float halfH = 10 * std::tan(30 * kDeg2Rad);  // 60 degree vertical view at distance 10
  EXPECT_NEAR(hit.point.y, halfH, 1e-3f);
  EXPECT_NEAR(hit.point.x, halfH * 1080 / 1920, 1e-3f);
  EXPECT_NEAR(hit.point.z, 0, 1e-4f);

  Vec3 s = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(s.x, 540, 1e-2f);
  EXPECT_NEAR(s.y, 960, 1e-2f);
  EXPECT_NEAR(s.z, 10, 1e-4f);
}

TEST_F(CameraTest, ScreenRaysAndWorldToScreenRoundTrip) {
  struct Case {
    const char* name;
    bool ortho;
    Vec3 pos, euler;
  };
  const Case cases[] = {
      {"perspective", false, {0, 0, 10}, {}},
      {"perspective tilted", false, {1, -6, 9}, {-30, 0, 0}},
      {"perspective turned", false, {2, 1, 12}, {10, 15, 20}},
      {"orthographic", true, {0, 0, 10}, {}},
      {"orthographic tilted", true, {3, -2, 8}, {-20, 10, 0}},
  };
  const Vec2 pixels[] = {{0, 0}, {1080, 0}, {0, 1920}, {1080, 1920}, {540, 960}, {123, 1500}};
  for (const Case& k : cases) {
    World local;
    local.device().SetScreen(1080, 1920);
    GameObject* o = GameObject::Create("Cam");
    o->transform()->SetPosition(k.pos);
    o->transform()->SetLocalEulerAngles(k.euler);
    Camera* cam = o->AddComponent<Camera>();
    cam->orthographic = k.ortho;
    for (Vec2 px : pixels) {
      SCOPED_TRACE(testing::Message() << k.name << " " << px);
      Ray ray = cam->ScreenPointToRay(px);
      EXPECT_NEAR(ray.direction.Length(), 1, 1e-5f);
      ASSERT_LT(ray.direction.z, 0);
      // Where the ray meets the board plane z = 0 maps back to the same pixel.
      float t = -ray.origin.z / ray.direction.z;
      Vec3 p = ray.GetPoint(t);
      Vec3 back = cam->WorldToScreenPoint(p);
      EXPECT_NEAR(back.x, px.x, 0.05f);
      EXPECT_NEAR(back.y, px.y, 0.05f);
      // z is the depth in front of the camera along its view axis.
      Vec3 forward = o->transform()->rotation() * Vec3{0, 0, -1};
      EXPECT_NEAR(back.z, Vec3::Dot(p - k.pos, forward), 1e-3f);
      if (k.ortho) {
        EXPECT_NEAR(Vec3::Dot(ray.direction, forward), 1, 1e-5f);
      }
    }
    if (k.ortho && k.euler == Vec3{}) {
      // Half the view's height is orthographicSize.
      Ray top = cam->ScreenPointToRay({540, 1920});
      EXPECT_NEAR(top.origin.y, cam->orthographicSize, 1e-4f);
    }
  }
}

// With a band kept clear along the bottom, the whole screen's old view fits above it, at the
// same vertical angle and centred across; pointer rays still meet what is drawn under them.
TEST_F(CameraTest, ABottomInsetFramesTheWholeViewAboveTheBand) {
  struct Case {
    const char* name;
    bool ortho;
  };
  for (const Case& k : {Case{"perspective", false}, Case{"orthographic", true}}) {
    SCOPED_TRACE(k.name);
    Camera* cam = MakeCamera({1, 2, 10});
    cam->orthographic = k.ortho;
    auto onBoard = [&](Vec2 px) {
      const Ray r = cam->ScreenPointToRay(px);
      return r.origin + r.direction * (-r.origin.z / r.direction.z);
    };
    const Vec3 lo = onBoard({0, 0}), hi = onBoard({1080, 1920});
    cam->bottomInset = 0.25f;
    const Vec3 sLo = cam->WorldToScreenPoint(lo), sHi = cam->WorldToScreenPoint(hi);
    EXPECT_NEAR(sLo.y, 480, 0.05f);  // the old bottom edge lies on the band's top
    EXPECT_NEAR(sHi.y, 1920, 0.05f);
    EXPECT_NEAR(sLo.x, 540 - 540 * 0.75f, 0.05f);  // shrunk by the same share, centred
    EXPECT_NEAR(sHi.x, 540 + 540 * 0.75f, 0.05f);
    for (Vec2 px : {Vec2{0, 0}, Vec2{700, 300}, Vec2{1080, 1920}}) {
      const Vec3 back = cam->WorldToScreenPoint(onBoard(px));
      EXPECT_NEAR(back.x, px.x, 0.05f);
      EXPECT_NEAR(back.y, px.y, 0.05f);
    }
    cam->bottomInset = 0;
    EXPECT_NEAR(cam->WorldToScreenPoint(lo).y, 0, 0.05f);
  }
}

// Bands along both edges: the old view fits between them, and rays still meet what is drawn.
TEST_F(CameraTest, TopAndBottomInsetsFrameTheViewBetweenTheBands) {
  Camera* cam = MakeCamera({1, 2, 10});
  auto onBoard = [&](Vec2 px) {
    const Ray r = cam->ScreenPointToRay(px);
    return r.origin + r.direction * (-r.origin.z / r.direction.z);
  };
  const Vec3 lo = onBoard({0, 0}), hi = onBoard({1080, 1920});
  cam->bottomInset = 0.1f;
  cam->topInset = 0.15f;
  EXPECT_NEAR(cam->WorldToScreenPoint(lo).y, 192, 0.05f);
  EXPECT_NEAR(cam->WorldToScreenPoint(hi).y, 1920 - 288, 0.05f);
  EXPECT_NEAR(cam->WorldToScreenPoint(hi).x, 540 + 540 * 0.75f, 0.05f);
  for (Vec2 px : {Vec2{0, 0}, Vec2{700, 300}, Vec2{1080, 1920}}) {
    const Vec3 back = cam->WorldToScreenPoint(onBoard(px));
    EXPECT_NEAR(back.x, px.x, 0.05f);
    EXPECT_NEAR(back.y, px.y, 0.05f);
  }
}

// A view framed for 9:16 keeps its width on a taller screen (it sees more above and below) and
// is untouched on a wider one.
TEST_F(CameraTest, AFitAspectKeepsTheViewsWidthOnATallerScreen) {
  Camera* cam = MakeCamera({0, 0, 10});
  cam->fitAspect = 9.0f / 16.0f;
  const float halfH = 10 * std::tan(30 * kDeg2Rad);
  auto edge = [&](Vec2 px) {
    const Ray r = cam->ScreenPointToRay(px);
    return r.origin + r.direction * (-r.origin.z / r.direction.z);
  };
  EXPECT_NEAR(edge({1080, 1920}).x, halfH * 9 / 16, 1e-3f);
  EXPECT_NEAR(edge({1080, 1920}).y, halfH, 1e-3f);
  world.device().SetScreen(1080, 2340);
  EXPECT_NEAR(edge({1080, 2340}).x, halfH * 9 / 16, 1e-3f);
  EXPECT_NEAR(edge({1080, 2340}).y, halfH * 9 / 16 * 2340 / 1080, 1e-3f);
  world.device().SetScreen(1200, 1920);
  EXPECT_NEAR(edge({1200, 1920}).y, halfH, 1e-3f);
}

TEST_F(CameraTest, MatricesAgreeWithTheQueries) {
  Camera* cam = MakeCamera({1, 2, 10}, {-15, 5, 0});
  Vec3 p{0.5f, -1, 0};
  Vec3 clip = (cam->projectionMatrix() * cam->viewMatrix()).MultiplyPoint(p);
  Vec3 viewport = cam->WorldToViewportPoint(p);
  EXPECT_NEAR((clip.x + 1) / 2, viewport.x, 1e-5f);
  EXPECT_NEAR((clip.y + 1) / 2, viewport.y, 1e-5f);
  EXPECT_GT(clip.z, -1);
  EXPECT_LT(clip.z, 1);
  Vec3 eye = cam->viewMatrix().MultiplyPoint({1, 2, 10});
  EXPECT_NEAR(eye.Length(), 0, 1e-5f);
  EXPECT_NEAR(cam->aspect(), 1080.0f / 1920.0f, 1e-6f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCameraElseTheFirstEnabled) {
  EXPECT_EQ(Camera::Main(), nullptr);
  Camera* a = MakeCamera({});
  Camera* b = MakeCamera({});
  EXPECT_EQ(Camera::Main(), a);
  b->gameObject()->SetTag("MainCamera");
  EXPECT_EQ(Camera::Main(), b);
  b->SetEnabled(false);
  EXPECT_EQ(Camera::Main(), a);
  a->gameObject()->SetActive(false);
  EXPECT_EQ(Camera::Main(), nullptr);
  b->SetEnabled(true);
  world.DestroyImmediate(b->gameObject());
  EXPECT_EQ(Camera::Main(), nullptr);
  a->gameObject()->SetActive(true);
  EXPECT_EQ(Camera::Main(), a);
}

}  // namespace
