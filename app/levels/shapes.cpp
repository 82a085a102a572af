/*
 * Measures gaps and bounding boxes of board pieces in plain 2D. The makers reduce a piece to a
 * centre and radius or to a list of outline points, and whether that outline is empty is what Gap
 * and Bounds branch on. Gap works from point and segment distances, with an inside test first so
 * that a closed shape lying within another still reads as touching.
 */
#include "app/levels/shapes.h"

#include <algorithm>
#include <cmath>

namespace levels {

using engine::Vec2;

namespace {

float PointSegment(Vec2 p, Vec2 a, Vec2 b) {
  const Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  // A segment of no length would divide by zero; t stays 0 and the distance is to `a`.
  const float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  return Vec2::Distance(p, a + ab * t);
}

bool SegmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  const float d1 = Vec2::Cross(b - a, c - a), d2 = Vec2::Cross(b - a, d - a);
  const float d3 = Vec2::Cross(d - c, a - c), d4 = Vec2::Cross(d - c, b - c);
  // Collinear segments give false here; SegmentSegment then gets their distance from the end
  // points.
  return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

float SegmentSegment(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
  if (SegmentsCross(a, b, c, d)) return 0;
  return std::min(
      {PointSegment(a, c, d), PointSegment(b, c, d), PointSegment(c, a, b), PointSegment(d, a, b)});
}

std::vector<std::pair<Vec2, Vec2>> Edges(const Shape& s) {
  std::vector<std::pair<Vec2, Vec2>> e;
  for (size_t i = 0; i + 1 < s.outline.size(); ++i) e.emplace_back(s.outline[i], s.outline[i + 1]);
  if (s.closed && s.outline.size() > 2) e.emplace_back(s.outline.back(), s.outline.front());
  return e;
}

bool Inside(Vec2 p, const Shape& s) {
  if (!s.closed) return false;
  bool in = false;
  // A ray toward +x flips `in` at each edge it crosses. An edge with both ends on the same side of
  // p.y is skipped, so a level edge never divides by zero.
  for (auto [a, b] : Edges(s))
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (b.x - a.x) * (p.y - a.y) / (b.y - a.y)) in = !in;
  return in;
}

// Distance from a point to the shape's edge, 0 inside a closed shape.
float PointShape(Vec2 p, const Shape& s) {
  if (s.outline.empty()) return std::max(0.0f, Vec2::Distance(p, s.center) - s.radius);
  if (Inside(p, s)) return 0;
  float best = 1e9f;
  for (auto [a, b] : Edges(s)) best = std::min(best, PointSegment(p, a, b));
  // One point makes no edges, so `best` would still be 1e9.
  if (s.outline.size() == 1) best = Vec2::Distance(p, s.outline[0]);
  return best;
}

}  // namespace

Shape CircleShape(std::string what, Vec2 center, float radius) {
  Shape s;
  s.what = std::move(what);
  s.center = center;
  s.radius = radius;
  return s;
}

Shape BoxShape(std::string what, const board::Box& box) {
  Shape s;
  s.what = std::move(what);
  s.center = box.center;
  s.closed = true;
  const float a = box.angle * 3.14159265f / 180.0f;
  const Vec2 ux{std::cos(a), std::sin(a)}, uy{-std::sin(a), std::cos(a)};
  const Vec2 h = box.size * 0.5f;
  // With size 4 by 2 at 90 degrees, corner (1, 1) lands at (-1, 2) from the centre.
  for (Vec2 k : {Vec2{-1, -1}, Vec2{1, -1}, Vec2{1, 1}, Vec2{-1, 1}})
    s.outline.push_back(box.center + ux * (k.x * h.x) + uy * (k.y * h.y));
  return s;
}

Shape LineShape(std::string what, std::vector<Vec2> points) {
  Shape s;
  s.what = std::move(what);
  s.outline = std::move(points);
  if (!s.outline.empty()) s.center = s.outline.front();
  return s;
}

float Gap(const Shape& a, const Shape& b) {
  if (a.outline.empty() && b.outline.empty())
    return Vec2::Distance(a.center, b.center) - a.radius - b.radius;
  if (a.outline.empty()) return PointShape(a.center, b) - a.radius;
  if (b.outline.empty()) return PointShape(b.center, a) - b.radius;
  // One point of each is enough: outlines that partly overlap have crossing edges, which give 0
  // below.
  if (Inside(a.outline[0], b) || Inside(b.outline[0], a)) return 0;
  float best = 1e9f;
  for (auto [p, q] : Edges(a))
    for (auto [r, t] : Edges(b)) best = std::min(best, SegmentSegment(p, q, r, t));
  return best;
}

void Bounds(const Shape& s, Vec2* min, Vec2* max) {
  if (s.outline.empty()) {
    *min = s.center - Vec2{s.radius, s.radius};
    *max = s.center + Vec2{s.radius, s.radius};
    return;
  }
  *min = *max = s.outline[0];
  for (Vec2 p : s.outline) {
    min->x = std::min(min->x, p.x);
    min->y = std::min(min->y, p.y);
    max->x = std::max(max->x, p.x);
    max->y = std::max(max->y, p.y);
  }
}

}  // namespace levels
