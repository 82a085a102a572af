/*
 * Works out angles, rotations and circle tangent points for ropes in the board plane. The basic
 * angles are in degrees, while the Rad helpers and the rotations work in radians. A tangent is
 * found by scaling the centre-to-outside vector down to the radius and turning it by an arc
 * cosine, to the side picked by the sign of an angle.
 */
#include "rope/rope_math.h"

#include <cmath>

#include "engine/log/log.h"

using engine::Vec2;

namespace {

constexpr float kRad2DegAngle = 57.29578f;

Vec2 Tangent2(Vec2 ptCenter, Vec2 ptOutside, float dbRadious, Vec2 alignP) {
  // k is the cosine of the angle at the centre between ptOutside and the tangent point. With
  // radius 1 and ptOutside 2 away, k is 0.5, so v has length 1 and turns by 60 degrees.
  float k = dbRadious / (ptOutside - ptCenter).Length();
  Vec2 v = (ptOutside - ptCenter) * k;
  float s = RopeMath2::RadTwoPOnR(ptOutside, alignP, ptCenter);
  float alpha = std::acos(k);
  if (s < 0) alpha = -alpha;
  return RopeMath2::RotateVec2(v, alpha) + ptCenter;
}

}  // namespace

float RopeMath::Angle(Vec2 a, Vec2 b) {
  float q = std::sqrt(a.SqrLength() * b.SqrLength());
  if (q < 1e-15f) return 0.0f;
  // Rounding can push the quotient just past 1, where acos would return NaN.
  float c = engine::Clamp(Vec2::Dot(a, b) / q, -1.0f, 1.0f);
  return std::acos(c) * kRad2DegAngle;
}

float RopeMath::SignedAngle(Vec2 a, Vec2 b) {
  float sign = Vec2::Cross(a, b) < 0 ? -1.0f : 1.0f;
  return Angle(a, b) * sign;
}

bool RopeMath::CircleTangents_2(Vec2 center, float r, Vec2 p, Vec2& tanPosA, Vec2& tanPosB) {
  float d = (p - center).Length();
  if (d <= r) return false;
  float b = std::sqrt(d * d - r * r);
  Vec2 u = (p - center) / d;
  Vec2 n{-u.y, u.x};
  Vec2 base = u * (r * r / d);
  Vec2 offset = n * (b * r / d);
  tanPosA = center + base + offset;
  tanPosB = center + base - offset;
  return true;
}

Vec2 RopeMath::rotateVec2(Vec2 v, float rad) {
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c + v.y * s, v.y * c - v.x * s};
}

float RopeMath::radTwoPOnR(Vec2 pA, Vec2 pB, Vec2 pR) {
  return Deg2Rad(SignedAngle(pB - pR, pA - pR));
}

Vec2 RopeMath::CalcTangent(Vec2 ptCenter, Vec2 ptOutside, float dbRadious, Vec2 alignP) {
  float k = dbRadious / (ptOutside - ptCenter).Length();
  Vec2 v = (ptOutside - ptCenter) * k;
  float s = radTwoPOnR(ptOutside, alignP, ptCenter);
  float alpha = std::acos(k);
  if (s < 0) alpha = -alpha;
  return rotateVec2(v, alpha) + ptCenter;
}

float RopeMath2::RadOnePointOnCircle(Vec2 p, Vec2 pR) {
  return RopeMath::Deg2Rad(RopeMath::SignedAngle(Vec2{1, 0}, p - pR));
}

float RopeMath2::RadTwoPOnR(Vec2 pA, Vec2 pB, Vec2 pR) {
  return RopeMath::Deg2Rad(RopeMath::SignedAngle(pB - pR, pA - pR));
}

Vec2 RopeMath2::RotateVec2(Vec2 v, float rad) {
  return RopeMath::rotateVec2(v, rad);
}

Vec2 RopeMath2::CalcTangent(Vec2 ptCenter, Vec2 ptOutside, float dbRadious, Vec2 alignP) {
  Vec2 t = Tangent2(ptCenter, ptOutside, dbRadious, alignP);
  // NaN arises when ptOutside is inside the circle: k then exceeds 1 and has no arc cosine.
  if (std::isnan(t.y) || std::isnan(t.x)) engine::Log::Info("CalcTangent: NaN");
  return t;
}
