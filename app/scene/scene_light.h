#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"

namespace app {

// The scene's directional light; the front end reads it, its direction is the object's
// forward axis.
class SceneLight : public engine::Component {
 public:
  engine::Color color = engine::Color::White();
  float intensity = 1;
};

}  // namespace app
