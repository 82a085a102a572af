#pragma once
#include <memory>
#include <string>

#include "engine/math/vec.h"

namespace engine {

// Edges of a sliced sprite that keep their size when it stretches, in pixels.
struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  bool operator==(const SpriteBorder&) const = default;
};

// A picture to draw: which file, how many pixels and how many of them make a world unit.
struct Sprite {
  std::string name;     // last part of the asset path
  std::string texture;  // asset path of the picture, without extension
  int width = 0;        // pixels
  int height = 0;
  float pixelsPerUnit = 100;
  SpriteBorder border;
  Vec2 pivot{0.5f, 0.5f};  // fraction of the size

  // Natural size in world units.
  Vec2 size() const {
    return pixelsPerUnit > 0 ? Vec2{width / pixelsPerUnit, height / pixelsPerUnit} : Vec2{};
  }
};

using SpriteRef = std::shared_ptr<Sprite>;

}  // namespace engine
