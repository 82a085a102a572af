/*
 * Finds where a ray or a moving circle first meets a disc or segment, solving for the distance t
 * along a unit direction. SweepSegment turns the moving circle into a ray against the segment
 * widened by r, using the other two ray tests. The output t is written only on a hit.
 */
#include "engine/physics/geometry2d.h"

#include <cmath>

namespace engine::geometry2d {

bool RayCircle(Vec2 o, Vec2 d, float maxT, Vec2 c, float r, float& t) {
  if (!(r > 0)) return false;
  double mx = double(o.x) - c.x, my = double(o.y) - c.y;
  double b = mx * d.x + my * d.y;
  double cc = mx * mx + my * my - double(r) * r;
  if (cc <= 0) {
    t = 0;
    return true;
  }
  // The start is outside here, so a direction pointing away from the centre cannot hit.
  if (b > 0) return false;
  double disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root is the entry: from (0, 0) along +x to a disc of radius 1 at (5, 0), b is -5,
  // cc 24, disc 1 and hit 4.
  double hit = -b - std::sqrt(disc);
  if (hit < 0) hit = 0;
  if (hit > maxT) return false;
  t = static_cast<float>(hit);
  return true;
}

bool RaySegment(Vec2 o, Vec2 d, float maxT, Vec2 a, Vec2 b, float& t) {
  double ex = double(b.x) - a.x, ey = double(b.y) - a.y;
  double denom = double(d.x) * ey - double(d.y) * ex;
  // Near zero for parallel lines or a zero-length segment, where the divisions below have no
  // usable answer.
  if (std::fabs(denom) < 1e-12) return false;
  double wx = double(a.x) - o.x, wy = double(a.y) - o.y;
  double hit = (wx * ey - wy * ex) / denom;
  double s = (wx * d.y - wy * d.x) / denom;
  if (hit < 0 || hit > maxT || s < 0 || s > 1) return false;
  t = static_cast<float>(hit);
  return true;
}

Vec2 ClosestOnSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 e = b - a;
  float len2 = e.SqrLength();
  if (len2 <= 0) return a;
  float s = Vec2::Dot(p - a, e) / len2;
  s = s < 0 ? 0 : (s > 1 ? 1 : s);
  return a + e * s;
}

bool SweepSegment(Vec2 o, Vec2 d, float maxT, float r, Vec2 a, Vec2 b, float& t) {
  bool found = false;
  float best = maxT, cand = 0;
  auto take = [&](bool hit) {
    if (hit && cand <= best) {
      best = cand;
      found = true;
    }
  };
  if (r > 0) {
    // The widened outline is two sides shifted by r plus a disc at each end; the nearest hit wins.
    Vec2 e = (b - a).Normalized();
    Vec2 n{-e.y * r, e.x * r};
    take(RaySegment(o, d, maxT, a + n, b + n, cand));
    take(RaySegment(o, d, maxT, a - n, b - n, cand));
    take(RayCircle(o, d, maxT, a, r, cand));
    take(RayCircle(o, d, maxT, b, r, cand));
  } else {
    take(RaySegment(o, d, maxT, a, b, cand));
  }
  if (found) t = best;
  return found;
}

}  // namespace engine::geometry2d
