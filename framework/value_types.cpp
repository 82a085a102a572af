/*
 * Turns text into float ranges, compares and hashes ranges by their lower bound, and converts
 * points to and from polar form. Parse hands each piece to ReadFloat, which answers 0 for one it
 * cannot read in full, so bad text gives no error. Polar stores degrees, hence the scaling by
 * `ang` on the way in and by `rad` on the way out.
 */
#include "framework/value_types.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace GGame {

namespace {

float ReadFloat(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  // from_chars takes a leading minus but no plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  float v = 0;
#if defined(__cpp_lib_to_chars)
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole piece must be consumed: "1.5x" gives 0, not 1.5, and so do overflow and "inf".
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return 0;
#else
  // Emscripten's libc++ reads no floating-point numbers with from_chars: strtof, held to the
  // same plain decimal form (no hexadecimal, nothing before the number).
  if (s.empty() || s.find_first_of("xX") != std::string_view::npos ||
      !(std::isdigit(static_cast<unsigned char>(s[0])) || s[0] == '-' || s[0] == '.'))
    return 0;
  // strtof needs a terminated string, which a string_view does not promise.
  const std::string text(s);
  char* end = nullptr;
  v = std::strtof(text.c_str(), &end);
  if (end != text.c_str() + text.size() || !std::isfinite(v)) return 0;
#endif
  return v;
}

}  // namespace

FloatRange FloatRange::Parse(std::string_view s) {
  // The text before the first dash is Min even when empty: "-3" gives {0, 3}, and "1-2-9" gives
  // {1, 2}.
  size_t dash = s.find('-');
  if (dash == std::string_view::npos) {
    float v = ReadFloat(s);
    return {v, v};
  }
  std::string_view rest = s.substr(dash + 1);
  return {ReadFloat(s.substr(0, dash)), ReadFloat(rest.substr(0, rest.find('-')))};
}

bool FloatRangeCompare::Equals(const FloatRange& x, const FloatRange& y) const {
  return std::fabs(x.Min - y.Min) < 1e-4f;
}

int FloatRangeCompare::GetHashCode(const FloatRange& r) const {
  // 0.0 and -0.0 compare equal but differ in their bits.
  if (r.Min == 0.0f) return 0;
  int bits = 0;
  std::memcpy(&bits, &r.Min, sizeof bits);
  return bits;
}

Polar::Polar(engine::Vec2 center_, engine::Vec2 pt) : center(center_) {
  engine::Vec2 d = pt - center_;
  radius = d.Length();
  angle = std::atan2(d.y, d.x) * ang;
}

engine::Vec2 Polar::ToVector2() const {
  return center + engine::Vec2{std::cos(angle * rad), std::sin(angle * rad)} * radius;
}

engine::Vec2 Polar::ToVector2Start() const {
  return center + engine::Vec2{std::sin(angle * rad), std::cos(angle * rad)} * radius;
}

}  // namespace GGame
