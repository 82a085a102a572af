// The board keeps clear of the banner strip, of the HUD along the top and of a tall phone's
// sides: every corner of the plate is drawn on screen, above the strip while one is up and with
// its rim below the HUD (and below the hint card on a board that has one).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/sdk/ad_simulator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "tests/app/scene/play_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kBoard = R"({ "format": "windlass-board/1", "name": "Plate",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
              "socket": [-1.2, 3.2]} ] })";

TEST(BoardRoom, ThePlateFitsOnScreenAboveTheStrip) {
  struct Case {
    int width, height;
    float strip;  // pixels along the bottom edge, 0 for no banner
  };
  const Case cases[] = {
      {1080, 1920, 0}, {1080, 1920, 162}, {513, 912, 77}, {1080, 2340, 0}, {1080, 2340, 162},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " strip " << c.strip);
    testing_support::PlayFixture f;
    f.world.device().SetScreen(c.width, c.height);
    f.boardJson = kBoard;
    f.play().ResetGame(false);
    if (c.strip > 0) sdk::AdSimulator::Get().ShowBannerStrip("AdMob", c.strip);
    f.Frames(2);
    const engine::Camera& cam = *f.scene.camera;
    float lowest = 1e9f;
    for (Vec2 corner : {Vec2{-3, -5.3f}, Vec2{3, -5.3f}, Vec2{-3, 5.3f}, Vec2{3, 5.3f}}) {
      const Vec3 s = cam.WorldToScreenPoint({corner.x, corner.y, 0});
      EXPECT_GT(s.x, 0);
      EXPECT_LT(s.x, static_cast<float>(c.width));
      EXPECT_GT(s.y, c.strip);
      EXPECT_LT(s.y, static_cast<float>(c.height));
      lowest = std::min(lowest, s.y);
    }
    // The room kept below the plate is the strip plus the margin a 9:16 screen shows; a
    // taller screen shows more.
    const float margin = (lowest - c.strip) / (static_cast<float>(c.height) - c.strip);
    EXPECT_GT(margin, 0.05f);
    if (c.height * 9 == c.width * 16) {
      EXPECT_LT(margin, 0.07f);
    }

    if (c.strip > 0) {  // gone with the banner
      sdk::AdSimulator::Get().HideBannerStrip();
      f.Frames(1);
      EXPECT_EQ(cam.bottomInset, 0);
    }
  }
}

// The plate with its hint: the rule is shown on a card above the board.
constexpr const char* kHintBoard = R"({ "format": "windlass-board/1", "name": "Hinted",
  "hint": "Wind the rope round every pin of its colour.",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
              "socket": [-1.2, 3.2]} ] })";

// The rim's top edge (out past the ground by its width, up by its height) stands below every
// piece of the HUD along the top, without the board shrinking more than that needs.
TEST(BoardRoom, TheRimStandsBelowTheHudAndTheHintCard) {
  struct Case {
    int width, height;
    float strip;
    bool hint;
  };
  const Case cases[] = {
      {540, 960, 0, false},    {540, 960, 0, true},      {1080, 1920, 0, true},
      {513, 912, 77, true},    {1080, 2340, 0, false},   {1080, 2340, 0, true},
      {1080, 2340, 162, true}, {1080, 1920, 162, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.width << "x" << c.height << " strip " << c.strip << (c.hint ? " hint" : ""));
    testing_support::PlayFixture f;
    f.world.device().SetScreen(c.width, c.height);
    f.boardJson = c.hint ? kHintBoard : kBoard;
    f.play().ResetGame(false);
    f.play().EnterGameState();
    if (c.strip > 0) sdk::AdSimulator::Get().ShowBannerStrip("AdMob", c.strip);
    f.Frames(2);
    const engine::Camera& cam = *f.scene.camera;
    float rimTop = 0;
    for (float x : {-3.12f, 3.12f})
      rimTop = std::max(rimTop, cam.WorldToScreenPoint({x, 5.42f, 0.18f}).y);
    // The lowest bottom edge of what covers the top (screen pixels, from the bottom).
    float hud = static_cast<float>(c.height);
    for (const char* name : {"TopBar", "PauseButton", "ResetButton", "HomeButton"}) {
      engine::GameObject* o = f.world.FindActive(name);
      ASSERT_NE(o, nullptr) << name;
      hud = std::min(hud, o->GetComponent<engine::RectTransform>()->WorldRect().y);
    }
    engine::GameObject* card = f.world.FindActive("HintCard");
    EXPECT_EQ(card != nullptr, c.hint);
    if (card) hud = std::min(hud, card->GetComponent<engine::RectTransform>()->WorldRect().y);
    EXPECT_LT(rimTop, hud);
    // Shrunk only as far as the rim needs: a few canvas units of gap, no more.
    if (cam.topInset > 0) {
      EXPECT_GT(rimTop, hud - 0.03f * static_cast<float>(c.height));
    }
    for (Vec2 corner : {Vec2{-3, -5.3f}, Vec2{3, -5.3f}}) {
      const Vec3 s = cam.WorldToScreenPoint({corner.x, corner.y, 0});
      EXPECT_GT(s.y, c.strip);
      EXPECT_GT(s.x, 0);
      EXPECT_LT(s.x, static_cast<float>(c.width));
    }
    sdk::AdSimulator::Get().HideBannerStrip();
  }
}

// A banner that comes while a knob is held: the knob stays under the finger, and the board is
// reframed once it is let go.
TEST(BoardRoom, WaitsForTheHeldKnobToBeLetGo) {
  testing_support::PlayFixture f;
  f.boardJson = kBoard;
  f.play().ResetGame(false);
  f.Frames(2);
  const engine::Camera& cam = *f.scene.camera;
  auto put = [&](Vec2 at) {
    const Vec3 s = cam.WorldToScreenPoint({at.x, at.y, 0});
    f.world.Get<engine::InputState>().pointerPosition = {s.x, s.y};
  };
  put({1.2f, -3.2f});
  f.play().OnPointerDown(engine::PointerEventData{});
  Rope3D* rope = f.play().CurrentRope();
  ASSERT_NE(rope, nullptr);
  sdk::AdSimulator::Get().ShowBannerStrip("AdMob", 162);
  f.Frames(2);
  EXPECT_EQ(cam.bottomInset, 0);
  // The finger holds still on screen: the knob's target does not move.
  const Vec3 before = rope->MovePoint->position();
  f.play().OnDrag(engine::PointerEventData{});
  EXPECT_EQ(rope->MovePoint->position(), before);
  f.play().OnPointerUp(engine::PointerEventData{});
  f.Frames(1);
  EXPECT_NEAR(cam.bottomInset, 162.0f / 1920.0f, 1e-6f);
}

}  // namespace
