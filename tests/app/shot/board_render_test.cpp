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

TEST(BoardRenderTest, BoardOneShowsItsRedHoleAndRopeOnAShadedGround) {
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
  // The hole's colour (#E84A5F) lit and shaded: clearly red, pink at most.
  auto red = [](Pixel p) { return p.r > 140 && p.r > p.g + 60 && p.r > p.b + 40; };
  int redLow = 0, redHigh = 0;
  std::set<int> greys;  // distinct colours of the rest of the picture
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Pixel p = at(x, y);
      if (red(p))
        (y < h / 2 ? redLow : redHigh) += 1;
      else
        greys.insert((p.r / 4) << 12 | (p.g / 4) << 6 | (p.b / 4));
    }
  // The hole and the knob sit in the lower half (board y -4.2 and -3.2), the rope's tube
  // runs up to the pin at the centre: plenty of red below, some above.
  EXPECT_GT(redLow, 400);
  EXPECT_GT(redHigh, 0);
  EXPECT_GT(redLow, redHigh);
  // Ground, pin, socket and HUD: a lit scene, not one flat fill.
  EXPECT_GT(greys.size(), 40u);
}

TEST(BoardRenderTest, AFailingScriptStepIsReportedWithoutAPicture) {
  shot::Request r;
  r.script = shot::LevelScript(1);
  r.width = 90;
  r.height = 160;
  r.script.steps.push_back(sim::Click{"NoSuchButton"});
  std::vector<uint8_t> px;
  std::ostringstream err;
  const int status = shot::RenderPixels(r, &px, nullptr, nullptr, err);
  if (status == 3) GTEST_SKIP() << "no OpenGL offscreen: " << err.str();
  EXPECT_EQ(status, 2);
  EXPECT_NE(err.str().find("NoSuchButton"), std::string::npos) << err.str();
  EXPECT_TRUE(px.empty());
}

}  // namespace
