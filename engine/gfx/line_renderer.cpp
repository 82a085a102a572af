/*
 * Holds a line's points in a buffer that never shrinks, with count_ marking how many are live.
 * SetPosition and GetPosition check against count_, not the buffer's size.
 */
#include "engine/gfx/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/log/log.h"

namespace engine {

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) count = 0;
  size_t n = static_cast<size_t>(count);
  if (points_.size() < n) points_.resize(n);
  // Slots past the old count may hold points of an earlier, longer line: going 5, 2, 4 must zero
  // slots 2 and 3.
  for (size_t i = static_cast<size_t>(count_); i < n; ++i) points_[i] = Vec3{};
  count_ = count;
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= count_) {
    Log::Error("LineRenderer.SetPosition index " + std::to_string(index) +
               " out of bounds (positionCount " + std::to_string(count_) + ")");
    return;
  }
  points_[static_cast<size_t>(index)] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= count_) return Vec3{};
  return points_[static_cast<size_t>(index)];
}

void LineRenderer::SetPositions(const std::vector<Vec3>& points) {
  if (points_.size() < points.size()) points_.resize(points.size());
  std::copy(points.begin(), points.end(), points_.begin());
  count_ = static_cast<int>(points.size());
}

}  // namespace engine
