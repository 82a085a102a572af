// The board keeps clear of the banner strip and of a tall phone's sides: every corner of the
// plate is drawn on screen, above the strip while one is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/sdk/ad_simulator.h"
#include "engine/camera/camera.h"
#include "tests/app/scene/play_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr const char* kBoard = R"({ "format": "windlass-board/1", "name": "Plate",
  "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
  "holes": [ {"id": "red", "color": "#E84A5F", "start": [0, -4.2], "knob": [1.2, -3.2],
              "socket": [-1.2, 3.2]} ] })";

TEST(BannerRoom, ThePlateFitsOnScreenAboveTheStrip) {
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

}  // namespace
