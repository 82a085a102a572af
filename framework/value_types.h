#pragma once
#include <cstddef>
#include <string_view>

#include "engine/math/vec.h"

namespace GGame {

struct IntRange {
  int Min = 0;
  int Max = 0;
  // Both ends included.
  bool In(int v) const { return Min <= v && v <= Max; }
};

struct FloatRange {
  float Min = 0;
  float Max = 0;
  float Midlle() const { return (Min + Max) * 0.5f; }
  float Distance() const { return Max - Min; }
  // Not clamped: below Min it is negative, above Max it exceeds 1.
  float Percent(float x) const { return (x - Min) / (Max - Min); }
  // "1.5-4" gives {1.5, 4}: the text is split at every "-" (so a bound cannot be negative)
  // and further pieces are ignored. Text without a "-" gives Min = Max = its number; a piece
  // that is not a decimal number reads as 0.
  static FloatRange Parse(std::string_view s);
};

// Equality and hash of float ranges by Min alone, within 1e-4; usable as both the hasher
// and the key-equal of a hashed container.
struct FloatRangeCompare {
  bool Equals(const FloatRange& x, const FloatRange& y) const;
  // 0 for a zero Min (either sign), otherwise Min's bit pattern read as a signed int.
  int GetHashCode(const FloatRange& r) const;
  bool operator()(const FloatRange& x, const FloatRange& y) const { return Equals(x, y); }
  size_t operator()(const FloatRange& r) const {
    return static_cast<size_t>(static_cast<unsigned>(GetHashCode(r)));
  }
};

// A point around a centre: radius and angle in degrees, counter-clockwise from +x.
struct Polar {
  static constexpr float rad = 0.017453292f;
  static constexpr float ang = 57.295776f;

  engine::Vec2 center;
  float radius = 0;
  float angle = 0;

  Polar() = default;
  Polar(engine::Vec2 center_, engine::Vec2 pt);
  Polar(engine::Vec2 center_, float radius_, float angle_)
      : center(center_), radius(radius_), angle(angle_) {}

  engine::Vec2 ToVector2() const;
  // The same angle measured from +y, turning toward +x.
  engine::Vec2 ToVector2Start() const;
};

}  // namespace GGame
