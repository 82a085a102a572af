// The short effects drawn offscreen through the real OpenGL path, as `windlass shot` draws
// them: each one is pictured while it plays and while it does not, and the pixels where it
// shows must change by a clear margin. An effect whose renderer has nothing to draw (no
// picture, switched off, hidden under the board) leaves its region as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/shot/shot.h"
#include "engine/math/color.h"

#if defined(__SANITIZE_ADDRESS__)
// Mesa keeps allocations to the end of the process in driver libraries it has unloaded by
// then (see lit_pin_test.cpp): the leak checker stays off in this program.
extern "C" int __lsan_is_turned_off() {
  return 1;
}
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kW = 540, kH = 960;
// A change of a pixel's channels by this much on average is one a player sees.
constexpr double kClearly = 24;
constexpr float kCameraHeight = 22, kFov = 40;

// Blue winds its pin on the first frame (its knob starts past it) and is ready at its socket;
// green has a pin it never winds, so it reaches its socket in the invalid colour.
constexpr const char* kBoard = R"({"format": "windlass-board/1", "name": "Effects",
  "ground": {"min": [-4.5, -5.5], "max": [4.5, 5.5]},
  "camera": {"center": [0, 0], "height": 22, "fov": 40},
  "holes": [{"id": "blue", "color": "#3A7BE0", "start": [-2, -4], "knob": [-1.9, 1.2],
             "socket": [-2, 4], "pins": [{"id": "p", "at": [-1.8, -1.5], "radius": 0.3}]},
            {"id": "green", "color": "#3FBF6A", "start": [2, -4], "knob": [2, -2.5],
             "socket": [2, 4], "pins": [{"id": "q", "at": [3.6, 0], "radius": 0.3}]}],
  "solution": [{"hole": "blue", "path": [[-1.2, -1.5], [-2, 4]]}]})";

struct Rgb {
  double r = 0, g = 0, b = 0;
};

struct Picture {
  std::vector<uint8_t> px;
  int w = 0, h = 0;

  // The board point (at the board's height) a pixel shows; rows from the bottom.
  void Unproject(int x, int y, float* bx, float* by) const {
    const float half = kCameraHeight * std::tan(kFov * 0.5f * 3.14159265f / 180);
    const float s = (h * 0.5f) / half;
    *bx = (static_cast<float>(x) + 0.5f - w * 0.5f) / s;
    *by = (static_cast<float>(y) + 0.5f - h * 0.5f) / s;
  }
  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 4;
    return {double(px[i]), double(px[i + 1]), double(px[i + 2])};
  }
};

using Region = std::function<bool(float x, float y)>;

// Board points between r0 and r1 from (cx, cy) whose direction lies within `half` degrees of
// `towards`.
Region Ring(float cx, float cy, float r0, float r1, float towards = 0, float half = 180) {
  return [=](float x, float y) {
    const float d = std::hypot(x - cx, y - cy);
    if (d < r0 || d > r1) return false;
    float a = std::atan2(y - cy, x - cx) * 57.29578f - towards;
    a = std::fabs(std::remainder(a, 360.0f));
    return a <= half;
  };
}
Region Box(float x0, float y0, float x1, float y1) {
  return [=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; };
}

float Hue(const Rgb& c) {
  const double mx = std::max({c.r, c.g, c.b}), mn = std::min({c.r, c.g, c.b}), d = mx - mn;
  if (d < 1e-6) return 0;
  double h;
  if (mx == c.r)
    h = 60 * std::fmod((c.g - c.b) / d + 6, 6.0);
  else if (mx == c.g)
    h = 60 * ((c.b - c.r) / d + 2);
  else
    h = 60 * ((c.r - c.g) / d + 4);
  return static_cast<float>(h);
}
float HueGap(float a, float b) {
  const float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

struct Case {
  const char* name;
  int level;           // stored level: 1 brings the guide over the board
  const char* active;  // steps with the effect playing at the picture
  const char* idle;    // steps with it not (or no longer) showing; none: the same steps at
                       // level 5, where no guide comes
  Region region;
  double minShare;  // of the region's pixels, the part that must change clearly
  float hue = -1;   // when set, the hue the changed pixels take in the active picture
  bool brighter = false;
};

std::string Script(const fs::path& board, int level, const char* steps) {
  // A fixed clock: the random draws (the confetti's, the shake's) repeat.
  return R"({"clock": "2026-01-01T10:00:00", "prefs": {"LevelNum": )" + std::to_string(level) +
         R"(}, "board": ")" + board.string() + R"(", "steps": )" + steps + "}";
}

// Drags a knob from its start to `toY` under its socket, lets it catch up, then nudges it so
// the socket sees where it came to rest.
std::string DragSteps(float x, float fromY, float toY) {
  char buf[400];
  std::snprintf(buf, sizeof buf,
                R"([{"frames": 5}, {"press": [%g, %g]}, {"dragTo": [%g, %g], "frames": 30},
                    {"frames": 40}, {"dragTo": [%g, %g], "frames": 2}, {"frames": 30}])",
                x, fromY, x, toY - 0.05f, x, toY);
  return buf;
}

TEST(EffectsRenderTest, EachEffectChangesItsOwnRegionWhileItPlays) {
  const fs::path dir =
      fs::temp_directory_path() / ("windlass_effects_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path board = dir / "board.json";
  std::ofstream(board) << kBoard;

  const std::string blueNear = DragSteps(-1.9f, 1.2f, 3.45f);
  const std::string blueFar = DragSteps(-1.9f, 1.2f, 2.0f);
  const std::string greenNear = DragSteps(2, -2.5f, 3.45f);
  const std::string greenFar = DragSteps(2, -2.5f, 2.0f);
  // Knob radius 0.3: the open jaws stand 1.25 to 1.85 knob radii out; looked at on the side
  // away from the knob, which comes from below.
  const Region blueSocket = Ring(-2, 4, 0.38f, 0.55f, 90, 60);
  const Region greenSocket = Ring(2, 4, 0.38f, 0.55f, 90, 60);
  const std::vector<Case> cases = {
      // The whole view whitens a few frames after a lost board.
      {"fail flash", 5, R"([{"frames": 5}, {"fail": false}, {"frames": 6}])", R"([{"frames": 11}])",
       Box(-20, -20, 20, 20), 0.25, -1, true},
      // A pulse rings the pin just wound (frame 1), on the side away from the rope; by frame
      // 40 it has ended and only the lit pin's steady halo is left.
      {"pin pulse ring", 5, R"([{"frames": 6}])", R"([{"frames": 40}])",
       Ring(-1.8f, -1.5f, 0.4f, 0.7f, 0, 70), 0.05},
      {"socket open, ready", 5, blueNear.c_str(), blueFar.c_str(), blueSocket, 0.3, 216},
      {"socket open, invalid", 5, greenNear.c_str(), greenFar.c_str(), greenSocket, 0.3, 0},
      // Confetti flies above the success card a little after a win; it has fallen and faded
      // by 400 frames while the card stays.
      {"confetti", 5, R"([{"frames": 5}, {"win": true}, {"frames": 40}])",
       R"([{"frames": 5}, {"win": true}, {"frames": 400}])", Box(-3.5f, 4.7f, 3.5f, 6.6f), 0.01},
      // Level 1's guide: the finger presses the knob first.
      {"guide finger", 1, R"([{"frames": 20}])", nullptr, Ring(-1.9f, 1.2f, 0, 0.9f), 0.2},
  };

  auto render = [&](int level, const std::string& steps, Picture* pic) -> int {
    std::string error;
    auto script = sim::ParseScript(Script(board, level, steps.c_str()), &error);
    EXPECT_TRUE(script) << error;
    if (!script) return 2;
    shot::Request r;
    r.script = *script;
    r.width = kW;
    r.height = kH;
    std::ostringstream err;
    const int status = shot::RenderPixels(r, &pic->px, &pic->w, &pic->h, err);
    if (status != 0 && status != 3) ADD_FAILURE() << err.str();
    return status;
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Picture on, off;
    const int status = render(c.level, c.active, &on);
    if (status == 3) GTEST_SKIP() << "no OpenGL offscreen";
    ASSERT_EQ(status, 0);
    ASSERT_EQ(c.idle ? render(c.level, c.idle, &off) : render(5, c.active, &off), 0);
    ASSERT_EQ(on.w, off.w);

    double change = 0, valueOn = 0, valueOff = 0;
    Rgb changed;
    int n = 0, nChanged = 0;
    for (int y = 0; y < on.h; ++y)
      for (int x = 0; x < on.w; ++x) {
        float bx, by;
        on.Unproject(x, y, &bx, &by);
        if (!c.region(bx, by)) continue;
        const Rgb a = on.At(x, y), b = off.At(x, y);
        const double d = (std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b)) / 3;
        change += d;
        valueOn += std::max({a.r, a.g, a.b});
        valueOff += std::max({b.r, b.g, b.b});
        ++n;
        if (d > kClearly) {
          changed.r += a.r, changed.g += a.g, changed.b += a.b;
          ++nChanged;
        }
      }
    ASSERT_GT(n, 50) << "the region lies off the picture";
    change /= n;
    const double share = static_cast<double>(nChanged) / n;
    EXPECT_GT(share, c.minShare) << "changed clearly: " << share << " of " << n
                                 << " pixels (mean change " << change << ")";
    if (c.brighter) {
      EXPECT_GT(valueOn / n, valueOff / n + kClearly)
          << "not brighter: " << valueOn / n << " against " << valueOff / n;
    }
    if (c.hue >= 0 && nChanged > 0) {
      changed.r /= nChanged, changed.g /= nChanged, changed.b /= nChanged;
      EXPECT_LT(HueGap(Hue(changed), c.hue), 20) << "hue " << Hue(changed) << " (" << changed.r
                                                 << ", " << changed.g << ", " << changed.b << ")";
    }
    std::printf("%-22s %5.1f%% of %d pixels changed clearly, mean change %5.1f\n", c.name,
                100 * share, n, change);
  }
  fs::remove_all(dir);
}

}  // namespace
