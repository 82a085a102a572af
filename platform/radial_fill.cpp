#include "platform/radial_fill.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {

// Where the ray from the centre at `deg` (counter-clockwise from +x) leaves the square.
engine::Vec2 EdgePoint(double deg) {
  const double a = deg * std::numbers::pi / 180.0;
  const double dx = std::cos(a), dy = std::sin(a);
  const double t = 0.5 / std::max(std::abs(dx), std::abs(dy));
  return {static_cast<float>(0.5 + dx * t), static_cast<float>(0.5 + dy * t)};
}

}  // namespace

std::vector<engine::Vec2> RadialFillFan(float amount, int origin, bool clockwise) {
  if (!(amount > 0)) return {};
  amount = std::min(amount, 1.0f);
  // Start angle of each origin, counter-clockwise from +x.
  static const double kStart[4] = {270, 0, 90, 180};
  const double start = kStart[std::clamp(origin, 0, 3)];
  const double sweep = 360.0 * amount * (clockwise ? -1 : 1);
  std::vector<engine::Vec2> fan{{0.5f, 0.5f}, EdgePoint(start)};
  // Pass through every corner inside the sweep so the outline follows the edges.
  const double step = clockwise ? -90 : 90;
  double corner = 45 + 90 * std::floor((start - 45) / 90);
  if (!clockwise) corner += 90;
  for (; clockwise ? corner > start + sweep : corner < start + sweep; corner += step)
    fan.push_back(EdgePoint(corner));
  fan.push_back(EdgePoint(start + sweep));
  return fan;
}

}  // namespace platform
