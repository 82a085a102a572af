/*
 * A colour value of four floats with the arithmetic for tinting and blending. The operators work
 * on alpha like the other channels and do not clamp, so sums may pass 1; ToHtml limits them when
 * it writes text.
 */
#pragma once
#include <optional>
#include <ostream>
#include <string_view>

#include "engine/math/mathf.h"

namespace engine {

struct Color {
  float r = 0, g = 0, b = 0, a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Scales alpha too: white times 0.5 is half transparent as well as half as bright. WithAlpha
  // changes alpha alone.
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // t is held to 0..1, so 1.5 gives y rather than a colour beyond it.
  static Color Lerp(Color x, Color y, float t) {
    t = Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }

  // "#RRGGBB" or "#RRGGBBAA" (the '#' is optional); nothing for any other text.
  static std::optional<Color> FromHtml(std::string_view text);
  // "#RRGGBB" when opaque, "#RRGGBBAA" otherwise.
  std::string ToHtml() const;
};

inline std::ostream& operator<<(std::ostream& os, Color c) {
  return os << "RGBA(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

}  // namespace engine
