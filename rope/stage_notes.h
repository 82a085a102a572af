#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/vec.h"

// What a board tells a player beyond its pieces, on the board's root beside the Stage: the
// rule it brings in, and the way its first rope is led home, for the tutorial's finger.
class StageNotes : public engine::Component {
 public:
  std::vector<std::string> Hint;         // the board file's "hint" lines
  std::vector<engine::Vec2> GuideRoute;  // from the first rope's knob along its solution drag
};
