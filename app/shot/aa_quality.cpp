/*
 * Measures how far each anti-aliasing method is from supersampled references of the same scene.
 * RunQuality plays a level script per case, optionally drags a knob, then draws the still scene
 * many times with sub-pixel jitter; ReferenceBuilder turns those pictures into a mean colour and
 * an edge mask. Errors compares a method's picture with a reference over that mask, and its values
 * feed both the table row of the case and the pools behind the closing summary. Anti-aliasing mode
 * and jitter are state on the shared front end, so the references must be finished and the jitter
 * reset before the methods are drawn.
 */
#include "app/shot/aa_quality.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "app/scene/main_scene.h"
#include "app/shot/scene_look.h"
#include "app/shot/shot.h"
#include "app/sim/sim_runner.h"
#include "engine/camera/camera.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "game/game_play.h"
#include "platform/front_end.h"
#include "platform/png_writer.h"
#include "platform/renderer.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace shot {

namespace {

using platform::AntiAliasing;

struct Method {
  const char* name;
  AntiAliasing aa;
};
// The order matters: WriteWhole compares entry 1 with entry 0, and the table's heading names the
// columns in this order.
constexpr Method kMethods[] = {
    {"msaa4", AntiAliasing::Multisample},
    {"edges", AntiAliasing::Edges},
    {"none", AntiAliasing::None},
};
// Sizes the arrays of pictures, scores and pools, so it has to change together with kMethods.
constexpr int kMethodCount = 3;

struct Case {
  int level;
  bool drag;
};
constexpr Case kCases[] = {{1, false}, {1, true}, {30, false}, {30, true}, {50, false}, {50, true}};

// Partially sorts `v` in place, so the caller's order is lost. With 250 values and q = 0.99 the
// index is 247, leaving two values at or above the result; the min keeps q = 1 inside the array.
double Percentile(std::vector<float>& v, double q) {
  if (v.empty()) return 0;
  const size_t k = std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())));
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(k), v.end());
  return v[k];
}

// Per-pixel errors over the edge pixels.
std::vector<float> Errors(const Reference& ref, const std::vector<uint8_t>& rgba) {
  std::vector<float> out;
  out.reserve(ref.edgePixels);
  const size_t n = static_cast<size_t>(ref.width) * static_cast<size_t>(ref.height);
  // A picture too small for the reference yields no errors, which ScoreAgainst turns into a zero
  // score.
  if (rgba.size() < n * 4) return out;
  for (size_t i = 0; i < n; ++i) {
    if (!ref.edge[i]) continue;
    float sum = 0;
    for (int c = 0; c < 3; ++c) {
      // The reference stays in fractions of a level here, so rounding adds nothing to the error.
      // Differences of 3, 4 and 12 in the channels give an error of 13.
      const float d = static_cast<float>(rgba[i * 4 + c]) - ref.rgb[i * 3 + c];
      sum += d * d;
    }
    out.push_back(std::sqrt(sum));
  }
  return out;
}

// A finger presses the first rope's knob and drags it part of the way toward the board's
// middle; the picture is taken with the finger still down.
void DragFirstKnob(engine::World& world, const app::MainScene& scene, float dt) {
  const GamePlay* play = GamePlay::Instance;
  // Without a stage, a first hole or a camera there is nothing to drag, and the board is left as
  // it was.
  if (!play || !play->Stage || play->Stage->Holes.empty() || !scene.camera) return;
  const RopeHole* hole = play->Stage->Holes.front();
  const Rope3D* rope = hole ? static_cast<const Rope3D*>(hole->Rope) : nullptr;
  if (!rope) return;
  const engine::Vec3 knob = rope->transform()->position();
  engine::Vec2 to = engine::Vec2{0, 0} - knob.xy();
  // The drag is at most 2 units long: a knob at (3, 4) is 5 from the middle, so `to` becomes
  // (-1.2, -1.6).
  if (to.Length() > 2.0f) to = to.Normalized() * 2.0f;
  auto screen = [&](engine::Vec2 p) {
    const engine::Vec3 s = scene.camera->WorldToScreenPoint({p.x, p.y, 0});
    return engine::Vec2{s.x, s.y};
  };
  // The press gets a step of its own before the first move, so it is handled while the pointer is
  // still on the knob.
  engine::EventSystem::QueuePointerDown(screen(knob.xy()));
  world.Step(dt);
  // Twenty equal moves of at most 0.1 units, one per step, imitate a sliding finger instead of a
  // jump.
  for (int i = 1; i <= 20; ++i) {
    engine::EventSystem::QueuePointerMove(screen(knob.xy() + to * (static_cast<float>(i) / 20)));
    world.Step(dt);
  }
  // Three more steps without a new pointer event; no release is queued, so the finger stays down.
  for (int i = 0; i < 3; ++i) world.Step(dt);
}

// Copies a square of `side` pixels around (cx, cy) of `src` into column `slot` of `dst`.
void Crop(const std::vector<uint8_t>& src, int w, int h, int cx, int cy, int side, int slot,
          int slots, std::vector<uint8_t>& dst) {
  // Shifts the square to stay inside the picture. With w = 1080 and side = 360, cx = 100 starts at
  // column 0 and cx = 1000 at column 720.
  const int x0 = std::clamp(cx - side / 2, 0, std::max(w - side, 0));
  const int y0 = std::clamp(cy - side / 2, 0, std::max(h - side, 0));
  // The bounds on the source matter when the picture is smaller than the square; pixels of `dst`
  // beyond it keep their value. A row of `dst` is side * slots pixels long, so slot 2 of 360 wide
  // squares begins at column 720.
  for (int y = 0; y < side && y0 + y < h; ++y)
    for (int x = 0; x < side && x0 + x < w; ++x)
      for (int c = 0; c < 4; ++c)
        dst[(static_cast<size_t>(y) * side * slots + slot * side + x) * 4 + c] =
            src[(static_cast<size_t>(y0 + y) * w + x0 + x) * 4 + c];
}

// The whole view: both references, each method's picture, and a map of where the edge
// smoothing is further from the 4 x 4 reference than multisampling (red) or nearer (green),
// eight levels of the difference a step of shade, white off the edge pixels.
void WriteWhole(const std::string& stem, const Reference& ref, const Reference& fine,
                const std::vector<uint8_t> (&pictures)[kMethodCount], int w, int h) {
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (ref.rgb.size() < n * 3 || fine.rgb.size() < n * 3) return;
  auto rounded = [&](const Reference& r) {
    // Filled with 255 so that alpha is opaque; the loop writes just the three colour channels.
    std::vector<uint8_t> out(n * 4, 255);
    for (size_t i = 0; i < n; ++i)
      for (size_t k = 0; k < 3; ++k)
        out[i * 4 + k] = static_cast<uint8_t>(std::lround(r.rgb[i * 3 + k]));
    return out;
  };
  platform::WritePng(stem + "-ref4x4.png", rounded(ref), w, h);
  platform::WritePng(stem + "-ref8x8.png", rounded(fine), w, h);
  for (int m = 0; m < kMethodCount; ++m)
    if (pictures[m].size() >= n * 4)
      platform::WritePng(stem + "-" + kMethods[m].name + ".png", pictures[m], w, h);
  if (pictures[0].size() < n * 4 || pictures[1].size() < n * 4) return;
  auto error = [&](const std::vector<uint8_t>& rgba, size_t i) {
    float sum = 0;
    for (size_t k = 0; k < 3; ++k) {
      const float d = static_cast<float>(rgba[i * 4 + k]) - ref.rgb[i * 3 + k];
      sum += d * d;
    }
    return std::sqrt(sum);
  };
  std::vector<uint8_t> map(n * 4, 255);
  for (size_t i = 0; i < n; ++i) {
    if (!ref.edge[i]) continue;
    // Positive where edge smoothing is further from the reference than multisampling, negative
    // where it is nearer.
    const float worse = error(pictures[1], i) - error(pictures[0], i);
    const auto shade = [](float v) { return static_cast<uint8_t>(255 - std::min(v * 8, 255.0f)); };
    // The channels that are not the signal get darker. A difference of 10 gives (255, 175, 175), a
    // pale red, and -10 gives (175, 255, 175); from 32 on the colour is full.
    map[i * 4 + 0] = shade(std::max(0.0f, -worse));
    map[i * 4 + 1] = shade(std::max(0.0f, worse));
    map[i * 4 + 2] = shade(std::abs(worse));
  }
  platform::WritePng(stem + "-worse-than-msaa4.png", map, w, h);
}

}  // namespace

ReferenceBuilder::ReferenceBuilder(int width, int height) : width_(width), height_(height) {
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 3;
  // The lows start at the top of the range and the highs at the bottom, so the first picture sets
  // both.
  sum_.assign(n, 0);
  lo_.assign(n, 255);
  hi_.assign(n, 0);
}

void ReferenceBuilder::Add(const std::vector<uint8_t>& rgba) {
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // A picture that is too small is dropped before it is counted, so it does not darken the mean.
  if (rgba.size() < n * 4) return;
  ++count_;
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < 3; ++c) {
      const uint8_t v = rgba[i * 4 + c];
      sum_[i * 3 + c] += v;
      lo_[i * 3 + c] = std::min(lo_[i * 3 + c], v);
      hi_[i * 3 + c] = std::max(hi_[i * 3 + c], v);
    }
}

Reference ReferenceBuilder::Finish() const {
  Reference r;
  r.width = width_;
  r.height = height_;
  const size_t n = static_cast<size_t>(width_) * static_cast<size_t>(height_);
  // Works on a copy of the sums, so Finish leaves the builder as it was and more pictures can be
  // added afterwards.
  r.rgb = sum_;
  // With no pictures added the scale is 0 and the result is black; no pixel is mixed either, as
  // each high is still below its low.
  const float scale = count_ ? 1.0f / static_cast<float>(count_) : 0.0f;
  for (float& v : r.rgb) v *= scale;
  // Marked apart from r.edge, because growing the mask in place would let new edge pixels spread
  // to their own neighbours.
  std::vector<uint8_t> mixed(n, 0);
  for (size_t i = 0; i < n; ++i)
    for (size_t c = 0; c < 3; ++c)
      if (hi_[i * 3 + c] - lo_[i * 3 + c] > kMixedSpan) mixed[i] = 1;
  r.edge.assign(n, 0);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      // Looks at the pixel and its eight neighbours, so a lone mixed pixel away from the border
      // marks nine. The range tests come before the lookup and keep it inside the array.
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int nx = x + dx, ny = y + dy;
          near = nx >= 0 && ny >= 0 && nx < width_ && ny < height_ &&
                 mixed[static_cast<size_t>(ny) * width_ + nx];
        }
      if (near) {
        r.edge[static_cast<size_t>(y) * width_ + x] = 1;
        ++r.edgePixels;
      }
    }
  return r;
}

Score ScoreAgainst(const Reference& ref, const std::vector<uint8_t>& rgba) {
  std::vector<float> e = Errors(ref, rgba);
  Score s;
  // No edge pixels, or a picture of the wrong size, leaves both figures at 0 and avoids dividing
  // by zero.
  if (e.empty()) return s;
  double sum = 0;
  for (float v : e) sum += v;
  s.mean = sum / static_cast<double>(e.size());
  s.p99 = Percentile(e, 0.99);
  return s;
}

// One front end serves all cases: it is attached to a case's world in onWorld and detached at the
// end of onEnd. Returns 3 when it cannot be opened and 2 when a script run fails, which also ends
// the remaining cases.
int RunQuality(const QualityOptions& options, std::ostream& out, std::ostream& err) {
  platform::FrontEndOptions fo;
  fo.offscreen = true;
  fo.width = options.width;
  fo.height = options.height;
  fo.vsync = false;
  fo.sound = false;
  std::string why;
  std::unique_ptr<platform::FrontEnd> fe = platform::FrontEnd::Open(fo, &why);
  if (!fe) {
    err << "cannot render offscreen: " << why << "\n";
    return 3;
  }
  char line[160];
  std::snprintf(line, sizeof line, "%-16s %4s %10s %8s %8s %8s %8s %8s %8s\n", "frame", "ref",
                "edge px", "msaa4", "p99", "edges", "p99", "none", "p99");
  out << "colour error against n x n supersampling over edge pixels, mean and 99th percentile\n"
      << line;
  // Errors from all cases, kept per method, so the summary weighs edge pixels equally and not
  // cases.
  std::vector<float> pooled[kMethodCount], finePooled[kMethodCount];
  for (const Case& c : kCases) {
    sim::RunOptions ro;
    ro.onWorld = [&](engine::World& world) {
      fe->Attach(world);
      // The script's frames need no picture, so drawing stays off until onEnd.
      fe->SetDrawing(false);
    };
    ro.onEnd = [&](engine::World& world, const app::MainScene& scene) {
      // The drag runs before drawing is switched on and before the references, so all pictures of
      // the case show the same pose.
      if (c.drag) DragFirstKnob(world, scene, 1.0f / 60.0f);
      app::ApplySceneLook(world, fe->renderer());
      fe->SetDrawing(true);
      int w = 0, h = 0;
      // Smoothing is off for the references, so the averaging of jittered pictures alone does the
      // supersampling.
      fe->SetAntiAliasing(AntiAliasing::None);
      // The 4 x 4 reference decides the edge pixels; both are scored over those.
      auto reference = [&](int n) {
        ReferenceBuilder b(options.width, options.height);
        for (int j = 0; j < n; ++j)
          for (int i = 0; i < n; ++i) {
            const float fn = static_cast<float>(n);
            // Centres the offsets on the pixel: for n = 4 they are -0.375, -0.125, 0.125 and
            // 0.375, in x and in y.
            fe->renderer().jitter = {(static_cast<float>(i) + 0.5f) / fn - 0.5f,
                                     (static_cast<float>(j) + 0.5f) / fn - 0.5f};
            fe->Redraw();
            b.Add(fe->ReadView(&w, &h));
          }
        // Without this the methods' pictures would be drawn shifted by the last sample's offset.
        fe->renderer().jitter = {0, 0};
        return b.Finish();
      };
      const Reference ref = reference(4);
      Reference fine = reference(8);
      // The 8 x 8 samples would mark a different set of pixels; with one mask the two rows of a
      // case can be compared.
      fine.edge = ref.edge;
      fine.edgePixels = ref.edgePixels;
      std::vector<uint8_t> pictures[kMethodCount];
      Score scores[kMethodCount], fineScores[kMethodCount];
      for (int m = 0; m < kMethodCount; ++m) {
        fe->SetAntiAliasing(kMethods[m].aa);
        fe->Redraw();
        pictures[m] = fe->ReadView(&w, &h);
        scores[m] = ScoreAgainst(ref, pictures[m]);
        fineScores[m] = ScoreAgainst(fine, pictures[m]);
        // ScoreAgainst keeps just the mean and percentile, so the single errors are collected
        // again for the pools.
        std::vector<float> e = Errors(ref, pictures[m]);
        pooled[m].insert(pooled[m].end(), e.begin(), e.end());
        e = Errors(fine, pictures[m]);
        finePooled[m].insert(finePooled[m].end(), e.begin(), e.end());
      }
      fe->SetAntiAliasing(AntiAliasing::Edges);
      char name[32];
      // Level 1 with a drag becomes "board01-drag", used for the table row and the file names.
      std::snprintf(name, sizeof name, "board%02d-%s", c.level, c.drag ? "drag" : "rest");
      for (int k = 0; k < 2; ++k) {
        const Score* sc = k == 0 ? scores : fineScores;
        std::snprintf(line, sizeof line, "%-16s %4s %10zu %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f\n",
                      name, k == 0 ? "4x4" : "8x8", ref.edgePixels, sc[0].mean, sc[0].p99,
                      sc[1].mean, sc[1].p99, sc[2].mean, sc[2].p99);
        out << line;
      }
      if (!options.outDir.empty()) {
        // Reference, then each method, side by side, around the first rope's knob.
        const int side = std::min({360, w, h});
        // The middle of the picture serves as the crop's centre when there is no first rope to
        // point at.
        engine::Vec2 at{static_cast<float>(w) / 2, static_cast<float>(h) / 2};
        const GamePlay* play = GamePlay::Instance;
        if (play && play->Stage && !play->Stage->Holes.empty() && scene.camera)
          if (const RopeHole* hole = play->Stage->Holes.front(); hole && hole->Rope) {
            const engine::Vec3 s = scene.camera->WorldToScreenPoint(
                static_cast<const Rope3D*>(hole->Rope)->transform()->position());
            at = {s.x, s.y};
          }
        // One column for the reference and one per method: squares of 360 make a strip of 1440 x
        // 360.
        std::vector<uint8_t> strip(static_cast<size_t>(side) * side * 4 * (kMethodCount + 1));
        std::vector<uint8_t> refPicture(static_cast<size_t>(w) * h * 4, 255);
        for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
          for (int k = 0; k < 3; ++k)
            refPicture[i * 4 + k] = static_cast<uint8_t>(std::lround(ref.rgb[i * 3 + k]));
        const int cx = static_cast<int>(at.x), cy = static_cast<int>(at.y);
        Crop(refPicture, w, h, cx, cy, side, 0, kMethodCount + 1, strip);
        for (int m = 0; m < kMethodCount; ++m)
          Crop(pictures[m], w, h, cx, cy, side, m + 1, kMethodCount + 1, strip);
        platform::WritePng(options.outDir + "/" + name + ".png", strip, side * (kMethodCount + 1),
                           side);
        WriteWhole(options.outDir + "/" + name, ref, fine, pictures, w, h);
      }
      fe->Detach();
    };
    std::ostringstream dumps, fault;
    if (sim::Run(LevelScript(c.level), ro, dumps, fault) != 0) {
      // The world no longer exists after a failed run, so the front end must let go without
      // touching it.
      fe->Detach(/*worldGone=*/true);
      err << fault.str();
      return 2;
    }
  }
  for (int k = 0; k < 2; ++k) {
    out << "all frames " << (k == 0 ? "4x4" : "8x8");
    for (int m = 0; m < kMethodCount; ++m) {
      // Not const, because Percentile reorders the pool; the mean does not depend on the order.
      std::vector<float>& e = k == 0 ? pooled[m] : finePooled[m];
      double sum = 0;
      for (float v : e) sum += v;
      const double mean = e.empty() ? 0 : sum / static_cast<double>(e.size());
      std::snprintf(line, sizeof line, "  %s %.2f (p99 %.2f)", kMethods[m].name, mean,
                    Percentile(e, 0.99));
      out << line;
    }
    out << "\n";
  }
  return 0;
}

}  // namespace shot
