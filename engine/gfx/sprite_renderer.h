#pragma once
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite.h"
#include "engine/math/color.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

// Draws a sprite tinted by `color` at `size` world units (sliced sprites keep their
// borders while the middle stretches).
class SpriteRenderer : public Renderer {
 public:
  SpriteRef sprite;
  Color color = Color::White();
  Vec2 size{1, 1};  // draw size in world units
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  bool flipX = false;
  bool flipY = false;

  // Shows `s`; in simple mode the draw size becomes the sprite's natural size.
  void SetSprite(SpriteRef s) {
    sprite = std::move(s);
    if (sprite && drawMode == SpriteDrawMode::Simple) size = sprite->size();
  }
};

}  // namespace engine
