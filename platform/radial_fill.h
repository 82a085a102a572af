#pragma once
#include <vector>

#include "engine/math/vec.h"

namespace platform {

// The shown part of a radially filled picture as a triangle fan over the unit square:
// the centre first, then the outline from the origin side (0 bottom, 1 right, 2 top,
// 3 left), sweeping amount x 360 degrees clockwise or counter-clockwise. Points lie on
// the square's edge, corners included, so the fan covers exactly the filled part.
// Fewer than three points when nothing shows.
std::vector<engine::Vec2> RadialFillFan(float amount, int origin, bool clockwise);

}  // namespace platform
