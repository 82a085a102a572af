#pragma once
#include <vector>

#include "engine/gfx/renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

// A polyline drawn as a camera-facing strip, its width and colour blended from start to end.
class LineRenderer : public Renderer {
 public:
  float startWidth = 1;
  float endWidth = 1;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;  // false: positions are in the object's local space
  bool loop = false;

  int positionCount() const { return count_; }
  // Grows with zero points or drops the tail; capacity is kept, so a line that shrinks
  // and grows again every frame allocates only when it outgrows its largest size.
  void SetPositionCount(int count);
  // An index outside 0..positionCount-1 is logged as an error and ignored.
  void SetPosition(int index, Vec3 p);
  Vec3 GetPosition(int index) const;
  // Replaces every point; the count becomes points.size().
  void SetPositions(const std::vector<Vec3>& points);
  // The current points, positionCount() of them.
  const Vec3* positions() const { return points_.data(); }
  std::vector<Vec3> GetPositions() const { return {points_.begin(), points_.begin() + count_}; }
  // Width at a fraction 0..1 along the line.
  float WidthAt(float t) const { return LerpUnclamped(startWidth, endWidth, Clamp01(t)); }

 private:
  std::vector<Vec3> points_;  // only the first count_ are live
  int count_ = 0;
};

}  // namespace engine
