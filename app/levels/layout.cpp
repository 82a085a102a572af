/*
 * Turns a board's pieces into named shapes, then measures them against the ground, the view and
 * each other. Collect builds the shapes once, and the checks in CheckLayout append to one list of
 * messages, so a single run can report several faults. Colours are judged apart from positions:
 * RedFamily looks at hue and saturation, while ConfusableColours compares distances in normal
 * sight and in two simulated kinds of colour blindness. Nothing is kept between calls.
 */
#include "app/levels/layout.h"

#include <cmath>
#include <cstdio>

#include "app/levels/shapes.h"
#include "rope/board_builder.h"
#include "rope/piece_looks.h"

namespace levels {

using engine::Vec2;

namespace {

// Pieces closer than this look stuck together and leave no room for a rope between them.
constexpr float kClear = 0.1f;
// A knob resting this close to a socket already opens it.
constexpr float kSocketOpen = 0.7f;
// Drawn sizes: the hole ring and the socket's snap sprites.
constexpr float kHoleRadius = 0.32f;
constexpr float kSocketRadiusPerKnob = 1.5f;
// Colours closer than this (0..1 RGB distance) are hard to tell apart.
constexpr float kColourGap = 0.22f;

// The format must hold two %s and then one float conversion, in that order. Text beyond 255
// characters is cut off.
std::string Fmt(const char* f, const std::string& a, const std::string& b, float v) {
  char buf[256];
  std::snprintf(buf, sizeof buf, f, a.c_str(), b.c_str(), v);
  return buf;
}

struct Pieces {
  std::vector<Shape> walls, obstacles, pins, starts, knobs, sockets;
};

// Walls have no id here, so they are numbered from 1 in board order. Pins standing alone and pins
// belonging to holes land in one list, so they are checked against each other too. A knob is
// placed at its resting point including initOffset, and a socket's size follows its knob: a knob
// radius of 0.2 gives a socket radius of 0.3.
Pieces Collect(const board::BoardData& b) {
  Pieces p;
  for (size_t i = 0; i < b.walls.size(); ++i) {
    const std::string name = "wall " + std::to_string(i + 1);
    p.walls.push_back(b.walls[i].isBox ? BoxShape(name, b.walls[i].box)
                                       : LineShape(name, b.walls[i].segments));
  }
  for (const auto& o : b.obstacles)
    p.obstacles.push_back(o.isCircle
                              ? CircleShape("obstacle " + o.id, o.circle.center, o.circle.radius)
                              : BoxShape("obstacle " + o.id, o.box));
  auto addPin = [&](const board::PinDef& d) {
    p.pins.push_back(CircleShape("pin " + d.id, d.at, d.radius * board::kPinBodyScale));
  };
  for (const auto& pin : b.pins) addPin(pin);
  for (const auto& h : b.holes) {
    for (const auto& pin : h.pins) addPin(pin);
    p.starts.push_back(CircleShape("hole " + h.id, h.start, kHoleRadius));
    p.knobs.push_back(CircleShape("knob " + h.id, h.knob + h.initOffset, h.knobRadius));
    p.sockets.push_back(
        CircleShape("socket " + h.id, h.socket, h.knobRadius * kSocketRadiusPerKnob));
  }
  return p;
}

// Pass `same` as true when a and b are one list: j then starts after i, so a piece is not measured
// against itself and a pair is reported once. A gap equal to the limit passes.
void Apart(const std::vector<Shape>& a, const std::vector<Shape>& b, bool same, float gap,
           std::vector<std::string>* faults) {
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = same ? i + 1 : 0; j < b.size(); ++j) {
      const float g = Gap(a[i], b[j]);
      if (g < gap)
        faults->push_back(Fmt("%s and %s are too close (gap %.2f)", a[i].what, b[j].what, g));
    }
}

// Undoes the sRGB curve for one channel. The colour blindness matrices work on linear light, so
// Seen converts with this first and goes back through Srgb.
float Lin(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float Srgb(float c) {
  // The matrices have negative entries and entries above 1, so results can leave the range. Pure
  // green under the protan matrix gives red 1.05 and blue -0.05, which become 1 and 0 here.
  c = std::fmin(std::fmax(c, 0.0f), 1.0f);
  return c <= 0.0031308f ? 12.92f * c : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}
// The colour as seen with no red (protan) or no green (deutan) cones, in sRGB.
engine::Color Seen(engine::Color c, const float m[3][3]) {
  const float l[3] = {Lin(c.r), Lin(c.g), Lin(c.b)};
  float o[3];
  for (int i = 0; i < 3; ++i) o[i] = Srgb(m[i][0] * l[0] + m[i][1] * l[1] + m[i][2] * l[2]);
  return {o[0], o[1], o[2]};
}
float Dist(engine::Color a, engine::Color b) {
  return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                   (a.b - b.b) * (a.b - b.b));
}

// Hue in degrees (0 red, 120 green, 240 blue) and saturation of an RGB colour.
void HueOf(engine::Color c, float* hue, float* saturation) {
  const float hi = std::fmax(c.r, std::fmax(c.g, c.b)), lo = std::fmin(c.r, std::fmin(c.g, c.b));
  *saturation = hi > 0 ? (hi - lo) / hi : 0;
  // Greys have no hue, and the divisions below would divide by zero.
  if (hi - lo < 1e-6f) {
    *hue = 0;
    return;
  }
  // The largest channel picks the sector and the other two shift within it, in units of 60
  // degrees. Orange (1, 0.5, 0) gives 0.5, so 30 degrees; (1, 0, 0.5) gives -0.5, so -30, which
  // wraps to 330.
  float h = hi == c.r   ? (c.g - c.b) / (hi - lo)
            : hi == c.g ? 2 + (c.b - c.r) / (hi - lo)
                        : 4 + (c.r - c.g) / (hi - lo);
  h *= 60;
  *hue = h < 0 ? h + 360 : h;
}

}  // namespace

// Red sits at the seam of the hue circle, so both ends are tested: 0 to 30 and 330 to 360, limits
// included. Orange (1, 0.5, 0) at hue 30 still counts, while a grey fails on saturation whatever
// its hue.
bool RedFamily(engine::Color c) {
  float hue = 0, saturation = 0;
  HueOf(c, &hue, &saturation);
  return saturation >= kRedFamilySaturation && (hue <= kRedFamilyHue || hue >= 360 - kRedFamilyHue);
}

bool ConfusableColours(engine::Color a, engine::Color b) {
  static const float kProtan[3][3] = {{0.152286f, 1.052583f, -0.204868f},
                                      {0.114503f, 0.786281f, 0.099216f},
                                      {-0.003882f, -0.048116f, 1.051998f}};
  static const float kDeutan[3][3] = {{0.367322f, 0.860646f, -0.227968f},
                                      {0.280085f, 0.672501f, 0.047413f},
                                      {-0.011820f, 0.042940f, 0.968881f}};
  return Dist(a, b) < kColourGap || Dist(Seen(a, kProtan), Seen(b, kProtan)) < kColourGap ||
         Dist(Seen(a, kDeutan), Seen(b, kDeutan)) < kColourGap;
}

std::vector<std::string> CheckLayout(const board::BoardData& b) {
  std::vector<std::string> faults;
  const Vec2 lo = b.groundMin, hi = b.groundMax;
  if (lo.x >= hi.x || lo.y >= hi.y) faults.push_back("the ground has no area");
  // Slack for rounding, so a piece placed exactly on a limit is not reported.
  constexpr float eps = 1e-3f;
  if (!b.camera && (lo.x < -kViewHalfWidth - eps || hi.x > kViewHalfWidth + eps ||
                    lo.y < -kViewHalfHeight - eps || hi.y > kViewHalfHeight + eps))
    faults.push_back("the ground does not fit the portrait view");

  const Pieces p = Collect(b);
  for (const auto* list : {&p.walls, &p.obstacles, &p.pins, &p.starts, &p.knobs, &p.sockets})
    for (const Shape& s : *list) {
      Vec2 smin, smax;
      Bounds(s, &smin, &smax);
      // The rim is drawn on the ground's edge, so a piece reaching into it sits on the frame.
      const float rim = board::kRimWidth;
      // The tests run from worst to mildest and stop at the first hit, so a piece gets at most one
      // message here. A piece off the ground is not also reported for the rim or the HUD.
      if (smin.x < lo.x - eps || smin.y < lo.y - eps || smax.x > hi.x + eps || smax.y > hi.y + eps)
        faults.push_back(s.what + " is not inside the ground");
      else if (smin.x < lo.x + rim - eps || smin.y < lo.y + rim - eps ||
               smax.x > hi.x - rim + eps || smax.y > hi.y - rim + eps)
        faults.push_back(s.what + " overlaps the board's rim");
      else if (!b.camera && smax.y > kHudBottom + eps)
        faults.push_back(s.what + " lies under the HUD");
    }

  // Walls may meet each other; every other pair of pieces stays clear.
  Apart(p.walls, p.obstacles, false, kClear, &faults);
  Apart(p.walls, p.pins, false, kClear, &faults);
  Apart(p.walls, p.starts, false, kClear, &faults);
  Apart(p.walls, p.knobs, false, kClear, &faults);
  Apart(p.walls, p.sockets, false, kClear, &faults);
  Apart(p.obstacles, p.obstacles, true, kClear, &faults);
  Apart(p.obstacles, p.pins, false, kClear, &faults);
  Apart(p.obstacles, p.starts, false, kClear, &faults);
  Apart(p.obstacles, p.knobs, false, kClear, &faults);
  Apart(p.obstacles, p.sockets, false, kClear, &faults);
  Apart(p.pins, p.pins, true, kClear, &faults);
  Apart(p.pins, p.starts, false, kClear, &faults);
  Apart(p.pins, p.knobs, false, kClear, &faults);
  Apart(p.pins, p.sockets, false, kClear, &faults);
  Apart(p.starts, p.starts, true, kClear, &faults);
  Apart(p.starts, p.knobs, false, kClear, &faults);
  Apart(p.starts, p.sockets, false, kClear, &faults);
  Apart(p.knobs, p.knobs, true, kClear, &faults);
  Apart(p.sockets, p.sockets, true, kClear, &faults);
  // Knobs and sockets are left out of the gap checks above. What matters for them is the distance
  // between centres, and a knob is held against the sockets of all holes, not just its own: 0.65
  // is reported, 0.75 passes.
  for (const Shape& k : p.knobs)
    for (const Shape& s : p.sockets) {
      const float d = Vec2::Distance(k.center, s.center);
      if (d <= kSocketOpen)
        faults.push_back(Fmt("%s starts in %s (distance %.2f)", k.what, s.what, d));
    }

  for (const auto& h : b.holes)
    if (RedFamily(h.color))
      faults.push_back("hole " + h.id +
                       " is red or orange, which hides the red of a rope gone invalid");
  // Starting j after i compares each pair of holes once, and a hole is not compared with itself.
  for (size_t i = 0; i < b.holes.size(); ++i)
    for (size_t j = i + 1; j < b.holes.size(); ++j)
      if (ConfusableColours(b.holes[i].color, b.holes[j].color))
        faults.push_back("holes " + b.holes[i].id + " and " + b.holes[j].id +
                         " have colours that are hard to tell apart");
  return faults;
}

}  // namespace levels
