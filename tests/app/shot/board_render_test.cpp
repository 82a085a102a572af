// Board 01 drawn offscreen through the real OpenGL path, as `windlass shot` draws it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "app/shot/shot.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then, so the leak checker cannot tell them from ours: it stays off in this program (the
// other address checks stay on; our own code is leak-checked by every other test).
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

struct Pixel {
  int r, g, b;
};

TEST(BoardRenderTest, BoardOneShowsItsBlueHoleAndRopeOnAShadedGround) {
  shot::Request r;
  r.script = shot::LevelScript(1);
  r.width = 270;
  r.height = 480;
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  std::ostringstream err;
  const int status = shot::RenderPixels(r, &px, &w, &h, err);
  if (status == 3) GTEST_SKIP() << "no OpenGL offscreen: " << err.str();
  ASSERT_EQ(status, 0) << err.str();
  ASSERT_EQ(w, 270);
  ASSERT_EQ(h, 480);
  ASSERT_EQ(px.size(), static_cast<size_t>(w * h * 4));
  auto at = [&](int x, int y) {
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return Pixel{px[i], px[i + 1], px[i + 2]};
  };
  // The hole's colour (#3B71DC) lit and shaded: clearly blue, not the grey-blue of a shadow.
  auto blue = [](Pixel p) { return p.b > 130 && p.b > p.r + 70 && p.b > p.g + 40; };
  int blueLow = 0, blueHigh = 0;
  std::set<int> greys;  // distinct colours of the rest of the picture
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = at(x, y);
      // Rows run up from the bottom; the HUD in the top eighth has blue buttons of its own.
      if (blue(p) && y < h - h / 8)
        (y < h / 2 ? blueLow : blueHigh) += 1;
      else
        greys.insert((p.r / 4) << 12 | (p.g / 4) << 6 | (p.b / 4));
    }
  // The hole and the knob sit in the lower half (board y -4.2 and -3.2), the rope's tube
  // runs up to the pin at the centre: plenty of blue below, some above (the pin, the socket).
  EXPECT_GT(blueLow, 400);
  EXPECT_GT(blueHigh, 0);
  EXPECT_GT(blueLow, blueHigh);
  // Ground, pin, socket and HUD: a lit scene, not one flat fill.
  EXPECT_GT(greys.size(), 40u);
}

TEST(BoardRenderTest, AFailingScriptStepIsReportedWithoutAPicture) {
  shot::Request r;
  r.script = shot::LevelScript(1);
  r.width = 90;
  r.height = 160;
  r.script.steps.push_back(sim::Click{"NoSuchButton", 1, 1});
  std::vector<uint8_t> px;
  std::ostringstream err;
  const int status = shot::RenderPixels(r, &px, nullptr, nullptr, err);
  if (status == 3) GTEST_SKIP() << "no OpenGL offscreen: " << err.str();
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.str().find("NoSuchButton"), std::string::npos) << err.str();
  EXPECT_TRUE(px.empty());
}

}  // namespace
