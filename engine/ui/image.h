#pragma once
#include "engine/core/device.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

// A picture on the canvas: the sprite tinted by the colour, or a plain colour block when
// there is no sprite.
class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // fillOrigin values per method.
  enum OriginHorizontal { Left = 0, Right = 1 };
  enum OriginVertical { Bottom = 0, Top = 1 };
  enum Origin360 { Origin360Bottom = 0, Origin360Right = 1, Origin360Top = 2, Origin360Left = 3 };

  SpriteRef sprite;
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Part of the picture shown when filled, 0..1; other values are clamped (NaN gives 0).
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  // For a filled image with a horizontal or vertical method: the part of `full` that is
  // drawn. Every other case draws `full`.
  Rect FilledRect(Rect full) const;

 private:
  float fillAmount_ = 1;
};

}  // namespace engine
