// Wound pins drawn offscreen through the real OpenGL path, as `windlass shot` draws them: a
// lit pin must stay in its own colour family (a wound orange pin that turns yellow, or a red
// one that turns pink, reads as a pin of another colour) and show a halo.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/shot/shot.h"
#include "engine/math/color.h"
#include "engine/platform/platform.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then, so the leak checker cannot tell them from ours: it stays off in this program (the
// other address checks stay on; our own code is leak-checked by every other test).
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kW = 720, kH = 1280;
constexpr float kCameraHeight = 22, kFov = 40;
constexpr float kPinRadius = 0.3f;
constexpr float kPinTop = 0.55f;  // drawn height of a pin, where its cap is seen
constexpr int kColumns = 5;
constexpr float kSpacing = 1.6f;
// Where a column's two pins stand: the lit one on the rope's straight run, the unwound one
// beside it under the same light.
constexpr float kLitDx = 0.12f, kLitY = -1.5f, kDimDx = 0.7f, kDimY = -0.9f;

float ColumnX(size_t i) {
  return kSpacing * (static_cast<float>(i) - (kColumns - 1) * 0.5f);
}

struct Hsv {
  float h, s, v;   // degrees, 0..1, 0..1
  float luma = 0;  // relative luminance of the same colour
};
Hsv ToHsv(float r, float g, float b) {
  const float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  float h = 0;
  if (d > 1e-6f) {
    if (mx == r)
      h = 60 * std::fmod((g - b) / d + 6, 6.0f);
    else if (mx == g)
      h = 60 * ((b - r) / d + 2);
    else
      h = 60 * ((r - g) / d + 4);
  }
  return {h, mx > 0 ? d / mx : 0, mx, 0.2126f * r + 0.7152f * g + 0.0722f * b};
}
float HueGap(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

// Every hole colour the game ships: the boards' colours and the emission palette's.
std::vector<std::string> HoleColours() {
  std::set<std::string> found;
  const fs::path root = engine::Platform::AssetsRoot();
  for (const char* dir : {"Stage", "ColorEmission"}) {
    if (!fs::exists(root / dir)) continue;
    for (const auto& e : fs::directory_iterator(root / dir)) {
      if (e.path().extension() != ".json") continue;
      std::ifstream in(e.path());
      const auto j = nlohmann::json::parse(in, nullptr, false);
      if (j.is_discarded()) continue;
      if (j.contains("holes"))
        for (const auto& h : j["holes"]) found.insert(h.value("color", ""));
      else if (j.contains("color"))
        found.insert(j["color"].get<std::string>());
    }
  }
  std::vector<std::string> out;
  for (const std::string& c : found) {
    const auto col = engine::Color::FromHtml(c);
    if (!col || ToHsv(col->r, col->g, col->b).s < 0.25f) continue;  // the foreign pins' grey
    out.push_back(c);
  }
  return out;
}

// One column per colour: the rope runs straight up from its hole through one pin, so the
// first frame winds it; the other pin of the same hole stays unwound.
std::string Board(const std::vector<std::string>& colours) {
  std::string holes;
  for (size_t i = 0; i < colours.size(); ++i) {
    const float x = ColumnX(i);
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  R"(%s{"id": "h%zu", "color": "%s", "start": [%g, -4], "knob": [%g, 1.2],
                     "socket": [%g, 4.5], "pins": [{"id": "lit%zu", "at": [%g, %g],
                     "radius": %g}, {"id": "dim%zu", "at": [%g, %g], "radius": %g}]})",
                  i ? ", " : "", i, colours[i].c_str(), x, x, x, i, x + kLitDx, kLitY, kPinRadius,
                  i, x + kDimDx, kDimY, kPinRadius);
    holes += buf;
  }
  return R"({"format": "windlass-board/1", "name": "Lit pins", "ground": {"min": [-4.5, -5.5],
            "max": [4.5, 5.5]}, "camera": {"center": [0, 0], "height": 22, "fov": 40},
            "holes": [)" +
         holes + "]}";
}

class Picture {
 public:
  std::vector<uint8_t> px;
  int w = 0, h = 0;

  // The pixel a board point at height z lands on (rows from the bottom).
  void Project(float x, float y, float z, int* px_, int* py_) const {
    const float half = (kCameraHeight - z) * std::tan(kFov * 0.5f * 3.14159265f / 180);
    const float s = (h * 0.5f) / half;
    *px_ = static_cast<int>(std::lround(w * 0.5f + x * s));
    *py_ = static_cast<int>(std::lround(h * 0.5f + y * s));
  }
  // Mean colour of the pixels within `r` pixels of (cx, cy) whose direction from the centre
  // lies within `halfAngle` degrees of `towards`.
  Hsv Mean(int cx, int cy, float r0, float r1, float towards = 0, float halfAngle = 180) const {
    double sr = 0, sg = 0, sb = 0;
    int n = 0;
    for (int y = cy - static_cast<int>(r1); y <= cy + r1; ++y)
      for (int x = cx - static_cast<int>(r1); x <= cx + r1; ++x) {
        const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
        if (d < r0 || d > r1 || x < 0 || y < 0 || x >= w || y >= h) continue;
        const float a =
            std::atan2(static_cast<float>(y - cy), static_cast<float>(x - cx)) * 57.29578f;
        if (HueGap(a, towards) > halfAngle) continue;
        const size_t i = (static_cast<size_t>(y) * w + x) * 4;
        sr += px[i], sg += px[i + 1], sb += px[i + 2];
        ++n;
      }
    if (n == 0) return {0, 0, 0};
    return ToHsv(static_cast<float>(sr / n / 255), static_cast<float>(sg / n / 255),
                 static_cast<float>(sb / n / 255));
  }
};

TEST(LitPinTest, EveryHoleColourStaysInItsHueWhenLitAndGainsAHalo) {
  const std::vector<std::string> all = HoleColours();
  ASSERT_GE(all.size(), 6u) << "the shipped colours were not found under "
                            << engine::Platform::AssetsRoot();
  const fs::path dir =
      fs::temp_directory_path() / ("windlass_lit_pins_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  for (size_t first = 0; first < all.size(); first += kColumns) {
    const std::vector<std::string> colours(all.begin() + first,
                                           all.begin() + std::min(all.size(), first + kColumns));
    const fs::path file = dir / ("board" + std::to_string(first) + ".json");
    std::ofstream(file) << Board(colours);
    shot::Request r;
    std::string error;
    // Past the first level: no tutorial over the board.
    auto script = sim::ParseScript(R"({"prefs": {"LevelNum": 5}, "board": ")" + file.string() +
                                       R"(", "steps": [{"frames": 20}]})",
                                   &error);
    ASSERT_TRUE(script) << error;
    r.script = *script;
    r.width = kW;
    r.height = kH;
    Picture pic;
    std::ostringstream err;
    const int status = shot::RenderPixels(r, &pic.px, &pic.w, &pic.h, err);
    if (status == 3) GTEST_SKIP() << "no OpenGL offscreen: " << err.str();
    ASSERT_EQ(status, 0) << err.str();

    for (size_t i = 0; i < colours.size(); ++i) {
      SCOPED_TRACE(colours[i]);
      const engine::Color c = *engine::Color::FromHtml(colours[i]);
      const Hsv want = ToHsv(c.r, c.g, c.b);
      const float x = ColumnX(i);
      int lx, ly, dx, dy, lgx, lgy, dgx, dgy;
      pic.Project(x + kLitDx, kLitY, kPinTop, &lx, &ly);
      pic.Project(x + kDimDx, kDimY, kPinTop, &dx, &dy);
      pic.Project(x + kLitDx, kLitY, 0, &lgx, &lgy);
      pic.Project(x + kDimDx, kDimY, 0, &dgx, &dgy);
      // The drawn post: the winding radius less the tube's.
      int ex, ey;
      pic.Project(x + kLitDx + kPinRadius - 0.1f, kLitY, kPinTop, &ex, &ey);
      const float capPx = static_cast<float>(ex - lx);  // the post's radius on screen
      const Hsv lit = pic.Mean(lx, ly, 0, capPx * 0.45f);
      const Hsv dim = pic.Mean(dx, dy, 0, capPx * 0.45f);
      EXPECT_LT(HueGap(lit.h, want.h), 8) << "lit hue " << lit.h << ", colour " << want.h;
      EXPECT_LT(HueGap(dim.h, want.h), 8) << "normal hue " << dim.h << ", colour " << want.h;
      EXPECT_GT(lit.s, want.s * 0.6f) << "washed out: saturation " << lit.s;
      // Brighter, unless the colour already stands at full value (a light yellow or cyan can
      // only grow paler); then the glow and the halo carry the difference.
      if (dim.v < 0.95f)
        EXPECT_GT(lit.luma, dim.luma + 0.04f) << "not brighter than the unwound pin";
      else
        EXPECT_GT(lit.v, 0.95f) << "darker than the unwound pin";
      // The halo, on the side away from the rope (the rope passes the pin's left); the plate
      // itself is a little warm, so the unwound pin's surroundings set the bar.
      const Hsv halo = pic.Mean(lgx, lgy, capPx * 1.3f, capPx * 1.8f, 0, 80);
      const Hsv plain = pic.Mean(dgx, dgy, capPx * 1.3f, capPx * 1.8f, 0, 80);
      EXPECT_GT(halo.s, plain.s + 0.08f) << "no halo: " << halo.s << " against " << plain.s;
      EXPECT_LT(HueGap(halo.h, want.h), 15) << "halo hue " << halo.h;
    }
  }
  fs::remove_all(dir);
}

}  // namespace
