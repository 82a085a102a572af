#pragma once
#include <string>
#include <vector>

#include "engine/math/vec.h"
#include "rope/board_data.h"

// Board pieces as plain 2D shapes, so a board can be checked for overlaps without building it.
namespace levels {

struct Shape {
  std::string what;  // "pin r1", "wall 2", ...
  // A circle when `outline` is empty; otherwise a closed polygon (`closed`) or a polyline.
  engine::Vec2 center;
  float radius = 0;
  std::vector<engine::Vec2> outline;
  bool closed = false;
};

Shape CircleShape(std::string what, engine::Vec2 center, float radius);
Shape BoxShape(std::string what, const board::Box& box);
Shape LineShape(std::string what, std::vector<engine::Vec2> points);

// Gap between the two shapes' edges; 0 or less when they touch or overlap.
float Gap(const Shape& a, const Shape& b);

// Lower-left and upper-right corners of the shape.
void Bounds(const Shape& s, engine::Vec2* min, engine::Vec2* max);

}  // namespace levels
