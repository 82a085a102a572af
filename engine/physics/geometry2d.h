#pragma once
#include "engine/math/vec.h"

// Exact ray and sweep primitives in the plane, computed in double precision. Rays take a
// unit direction and report the entry parameter t (distance along the ray) in [0, maxT].
namespace engine::geometry2d {

// First point where the ray enters the disc (c, r); t = 0 when it starts inside.
bool RayCircle(Vec2 o, Vec2 d, float maxT, Vec2 c, float r, float& t);
// Crossing of the ray with segment ab from either side; parallel rays never hit.
bool RaySegment(Vec2 o, Vec2 d, float maxT, Vec2 a, Vec2 b, float& t);
Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b);
// A circle of radius r swept along the ray against segment ab (a capsule test).
bool SweepSegment(Vec2 o, Vec2 d, float maxT, float r, Vec2 a, Vec2 b, float& t);

}  // namespace engine::geometry2d
