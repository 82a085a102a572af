/*
 * Scalar constants and helpers that the vector and quaternion code shares.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace engine {

inline constexpr float kPi = 3.14159265358979f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;
// Below this length a vector is treated as zero when normalised.
inline constexpr float kNormalizeEpsilon = 1e-5f;
inline constexpr float kMaxFloat = 3.4028235e38f;

// The upper bound is applied last, so hi wins if lo is greater than hi.
inline float Clamp(float v, float lo, float hi) {
  return std::min(std::max(v, lo), hi);
}
inline float Clamp01(float v) {
  return Clamp(v, 0.0f, 1.0f);
}
inline float Lerp(float a, float b, float t) {
  return a + (b - a) * Clamp01(t);
}
inline float LerpUnclamped(float a, float b, float t) {
  return a + (b - a) * t;
}
// The tolerance is absolute for magnitudes up to 1 and relative above: near 1000 the default eps
// allows a difference of about 0.001.
inline bool Approximately(float a, float b, float eps = 1e-6f) {
  return std::fabs(a - b) <= eps * std::max(1.0f, std::max(std::fabs(a), std::fabs(b)));
}
inline float MoveTowards(float cur, float target, float maxDelta) {
  // Landing exactly on target keeps repeated steps from swinging around it.
  if (std::fabs(target - cur) <= maxDelta) return target;
  return cur + (target > cur ? maxDelta : -maxDelta);
}
inline bool IsFinite(float v) {
  return std::isfinite(v);
}

}  // namespace engine
