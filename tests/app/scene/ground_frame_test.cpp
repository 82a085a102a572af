// The scene's ground is drawn around the board's plate, not under it: no gap may open
// between the two, whatever board is loaded, and the cut follows the board.
#include <gtest/gtest.h>

#include <string>

#include "app/scene/ground_frame.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "tests/app/scene/play_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;
using testing_support::PlayFixture;

std::string Board(Vec2 lo, Vec2 hi) {
  auto v = [](Vec2 p) { return "[" + std::to_string(p.x) + ", " + std::to_string(p.y) + "]"; };
  return R"({ "format": "windlass-board/1", "name": "Plate", "ground": {"min": )" + v(lo) +
         R"(, "max": )" + v(hi) + R"(}, "holes": [ {"id": "red", "color": "#E84A5F",
         "start": [0, -1], "knob": [0, 0], "socket": [0.5, 1]} ] })";
}

bool Inside(Vec2 p, Vec2 lo, Vec2 hi) {
  return p.x > lo.x && p.x < hi.x && p.y > lo.y && p.y < hi.y;
}

// Whether a point of the ground's plane is under one of the ground mesh's triangles.
bool Covered(const engine::Mesh& m, Vec2 p) {
  for (const auto& sub : m.subMeshes)
    for (size_t t = 0; t + 2 < sub.size(); t += 3) {
      const Vec2 a = m.vertices[sub[t]].xy(), b = m.vertices[sub[t + 1]].xy(),
                 c = m.vertices[sub[t + 2]].xy();
      auto side = [&](Vec2 u, Vec2 w) {
        return (w.x - u.x) * (p.y - u.y) - (w.y - u.y) * (p.x - u.x);
      };
      const float d1 = side(a, b), d2 = side(b, c), d3 = side(c, a);
      const bool neg = d1 < -1e-6f || d2 < -1e-6f || d3 < -1e-6f;
      const bool pos = d1 > 1e-6f || d2 > 1e-6f || d3 > 1e-6f;
      if (!(neg && pos)) return true;
    }
  return false;
}

struct Scene {
  PlayFixture f;
  const engine::Mesh& ground() {
    return *f.scene.ground->GetComponent<engine::MeshFilter>()->sharedMesh;
  }
  Vec2 half() { return f.scene.ground->GetComponent<GroundFrame>()->Size * 0.5f; }
  Vec2 centre() { return f.scene.ground->transform()->position().xy(); }

  // Every point off the plate is ground, and so is a strip along the plate's edge (seen in
  // perspective, the lower ground would otherwise show a seam there); the ground was cut
  // away under the rest of the plate.
  void ExpectFramed(Vec2 lo, Vec2 hi, const std::string& what) {
    const engine::Mesh& m = ground();
    const Vec2 h = half();
    const Vec2 c = centre();
    int gaps = 0, under = 0;
    for (float y = -h.y + 0.05f; y < h.y; y += 0.1f)
      for (float x = -h.x + 0.05f; x < h.x; x += 0.1f) {
        const Vec2 p = c + Vec2{x, y};
        const bool covered = Covered(m, {x, y});
        const Vec2 strip{0.08f, 0.08f};
        if (!Inside(p, lo + strip, hi - strip) && !covered) ++gaps;
        // Well inside the plate, beyond a couple of ground cells from its edge.
        if (Inside(p, lo + Vec2{2, 2}, hi - Vec2{2, 2}) && covered) ++under;
      }
    EXPECT_EQ(gaps, 0) << what;
    EXPECT_EQ(under, 0) << what;
  }
};

TEST(GroundFrame, LeavesNoGapAroundBoardsOfAnySizeAndPlace) {
  const struct {
    Vec2 lo, hi;
  } plates[] = {
      {{-3, -5.3f}, {3, 5.3f}},        // the shipped boards' plate
      {{-1.7f, -2.2f}, {4.3f, 7.9f}},  // off centre, edges between ground cells
      {{-5, -5}, {-0.5f, 5}},          // edges on ground cell lines
  };
  for (const auto& p : plates) {
    Scene s;
    s.f.boardJson = Board(p.lo, p.hi);
    s.f.play().ResetGame(false);
    s.f.Frames(2);
    s.ExpectFramed(p.lo, p.hi, Board(p.lo, p.hi));
  }
}

TEST(GroundFrame, FollowsTheBoardAndFillsInWhenThereIsNone) {
  Scene s;
  s.f.boardJson = Board({-3, -5.3f}, {3, 5.3f});
  s.f.play().ResetGame(false);
  s.f.Frames(2);
  s.ExpectFramed({-3, -5.3f}, {3, 5.3f}, "first board");

  s.f.boardJson = Board({0, 0}, {6, 10});
  s.f.play().ResetGame(false);
  s.f.Frames(2);
  s.ExpectFramed({0, 0}, {6, 10}, "second board");

  s.f.boardsMissing = true;
  s.f.play().ResetGame(false);
  s.f.Frames(2);
  EXPECT_EQ(s.centre(), (Vec2{0, 0}));
  const Vec2 h = s.half();
  for (Vec2 p : {Vec2{0, 0}, Vec2{3, 5}, Vec2{-h.x + 0.01f, h.y - 0.01f}})
    EXPECT_TRUE(Covered(s.ground(), p)) << p.x << ", " << p.y;
}

// A board far from the origin, framed by its own camera: the ground stands round it there, so
// the view is ground to its edges, and goes back for a board at the origin.
TEST(GroundFrame, StandsRoundABoardFramedFarFromTheOrigin) {
  Scene s;
  std::string far = Board({37, 14.7f}, {43, 25.3f});
  far.insert(far.find(R"("holes")"),
             R"("camera": {"center": [40, 20], "height": 10.5, "fov": 60}, )");
  s.f.boardJson = far;
  s.f.play().ResetGame(false);
  s.f.Frames(2);
  EXPECT_EQ(s.centre(), (Vec2{40, 20}));
  s.ExpectFramed({37, 14.7f}, {43, 25.3f}, "far board");
  EXPECT_EQ(s.f.scene.camera->clearFlags, engine::CameraClearFlags::Depth);

  s.f.boardJson = Board({-3, -5.3f}, {3, 5.3f});
  s.f.play().ResetGame(false);
  s.f.Frames(2);
  EXPECT_EQ(s.centre(), (Vec2{0, 0}));
  s.ExpectFramed({-3, -5.3f}, {3, 5.3f}, "board at the origin");
  EXPECT_EQ(s.f.scene.camera->clearFlags, engine::CameraClearFlags::Depth);
}

// The colour clear is left out only while the drawn ground fills the whole view.
TEST(GroundFrame, LetsTheCameraSkipTheColourClearOnlyWhileTheViewIsCovered) {
  Scene s;
  s.f.boardJson = Board({-3, -5.3f}, {3, 5.3f});
  s.f.play().ResetGame(false);
  s.f.Frames(2);
  engine::Camera& cam = *s.f.scene.camera;
  using engine::CameraClearFlags;
  EXPECT_EQ(cam.clearFlags, CameraClearFlags::Depth) << "the game's own framing is covered";

  const Vec3 framed = cam.transform()->position();
  cam.transform()->SetPosition({framed.x, framed.y, 40});  // the view reaches past the ground
  s.f.Frames(1);
  EXPECT_EQ(cam.clearFlags, CameraClearFlags::SolidColor);
  cam.transform()->SetPosition(framed);
  s.f.Frames(1);
  EXPECT_EQ(cam.clearFlags, CameraClearFlags::Depth);

  auto* look = s.f.scene.ground->GetComponent<engine::MeshRenderer>();
  look->SetEnabled(false);
  s.f.Frames(1);
  EXPECT_EQ(cam.clearFlags, CameraClearFlags::SolidColor) << "a hidden ground covers nothing";
  look->SetEnabled(true);
  s.f.Frames(1);
  ASSERT_EQ(cam.clearFlags, CameraClearFlags::Depth);

  s.f.scene.ground->SetActive(false);
  EXPECT_EQ(cam.clearFlags, CameraClearFlags::SolidColor) << "nothing checks it any more";
}

}  // namespace
