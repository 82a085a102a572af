#pragma once
#include <cmath>

#include "engine/log/log.h"
#include "engine/math/vec.h"

// Planar geometry for ropes in the board plane (world x-y). Header-only so the flat ribbon
// in render/ shares it without linking the rope layer.
//
// Angle conventions every rope routine shares: signed angles are in degrees, counter-clockwise
// positive, in -180..180; a zero cross product (parallel or opposite vectors) counts as
// positive, so opposite vectors give +180. Degrees become radians as deg / 180 * 3.1415927.
class RopeMath {
 public:
  // The single-precision pi that angle conversions use.
  static constexpr float kPi = 3.1415927f;

  // Unsigned angle between a and b in degrees (0..180); 0 when |a||b| < 1e-15.
  static float Angle(engine::Vec2 a, engine::Vec2 b) {
    float q = std::sqrt(a.SqrLength() * b.SqrLength());
    if (q < 1e-15f) return 0.0f;
    float c = engine::Clamp(engine::Vec2::Dot(a, b) / q, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
  }
  // Signed angle from a to b in degrees, counter-clockwise positive, -180..180.
  static float SignedAngle(engine::Vec2 a, engine::Vec2 b) {
    return engine::Vec2::Cross(a, b) < 0 ? -Angle(a, b) : Angle(a, b);
  }
  static float Deg2Rad(float deg) { return deg / 180.0f * kPi; }

  // Tangent points of the circle (center, r) seen from the outside point p. tanPosA lies
  // counter-clockwise of the direction toward p, tanPosB clockwise. A point on or inside the
  // circle has none: false, and both outputs are left as they were.
  static bool CircleTangents_2(engine::Vec2 center, float r, engine::Vec2 p, engine::Vec2& tanPosA,
                               engine::Vec2& tanPosB) {
    float d = (p - center).Length();
    if (d <= r) return false;
    float b = std::sqrt(d * d - r * r);
    engine::Vec2 u = (p - center) / d;
    engine::Vec2 n{-u.y, u.x};
    engine::Vec2 base = u * (r * r / d);
    engine::Vec2 offset = n * (b * r / d);
    tanPosA = center + base + offset;
    tanPosB = center + base - offset;
    return true;
  }

  // Rotates v by rad radians CLOCKWISE (the opposite sense of the signed angle).
  static engine::Vec2 rotateVec2(engine::Vec2 v, float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c + v.y * s, v.y * c - v.x * s};
  }

  // The tangent point, seen from ptOutside, on the side of alignP: the clockwise one when
  // ptOutside lies counter-clockwise of alignP (or aligned with it), else the other one.
  static engine::Vec2 CalcTangent(engine::Vec2 ptCenter, engine::Vec2 ptOutside, float dbRadious,
                                  engine::Vec2 alignP) {
    float k = dbRadious / (ptOutside - ptCenter).Length();
    engine::Vec2 v = (ptOutside - ptCenter) * k;
    float alpha = std::acos(k);
    if (radTwoPOnR(ptOutside, alignP, ptCenter) < 0) alpha = -alpha;
    return rotateVec2(v, alpha) + ptCenter;
  }

 private:
  // Signed turn in radians about pR that takes pB onto pA (-pi..pi).
  static float radTwoPOnR(engine::Vec2 pA, engine::Vec2 pB, engine::Vec2 pR) {
    return Deg2Rad(SignedAngle(pB - pR, pA - pR));
  }
};

// The same routines as the flat rope line uses them, with the polar angle added.
class RopeMath2 {
 public:
  // Polar angle of p about pR in radians, counter-clockwise from +x, -pi..pi (+pi on the -x
  // axis; 0 when p equals pR).
  static float RadOnePointOnCircle(engine::Vec2 p, engine::Vec2 pR) {
    return RopeMath::Deg2Rad(RopeMath::SignedAngle(engine::Vec2{1, 0}, p - pR));
  }
  // Signed turn in radians about pR that takes pB onto pA (-pi..pi).
  static float RadTwoPOnR(engine::Vec2 pA, engine::Vec2 pB, engine::Vec2 pR) {
    return RopeMath::Deg2Rad(RopeMath::SignedAngle(pB - pR, pA - pR));
  }
  // Clockwise rotation by rad radians.
  static engine::Vec2 RotateVec2(engine::Vec2 v, float rad) {
    float c = std::cos(rad), s = std::sin(rad);
    return {v.x * c + v.y * s, v.y * c - v.x * s};
  }
  // As RopeMath::CalcTangent; a NaN result is reported with "CalcTangent: NaN" and returned.
  static engine::Vec2 CalcTangent(engine::Vec2 ptCenter, engine::Vec2 ptOutside, float dbRadious,
                                  engine::Vec2 alignP) {
    float k = dbRadious / (ptOutside - ptCenter).Length();
    engine::Vec2 v = (ptOutside - ptCenter) * k;
    float alpha = std::acos(k);
    if (RadTwoPOnR(ptOutside, alignP, ptCenter) < 0) alpha = -alpha;
    engine::Vec2 t = RotateVec2(v, alpha) + ptCenter;
    if (std::isnan(t.y) || std::isnan(t.x)) engine::Log::Debug("CalcTangent: NaN");
    return t;
  }
};
