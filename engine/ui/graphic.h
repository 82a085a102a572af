#pragma once
#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"

namespace engine {

class RectTransform;

// Base of every drawn widget. Only graphics take pointers: an active, enabled graphic with
// raycastTarget set, under the pointer and not cut off by a canvas group.
class Graphic : public Component {
 public:
  Color color = Color::White();
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // The colour with its alpha multiplied by the canvas groups above.
  Color EffectiveColor() const;
  // Whether a pointer at this screen pixel would hit this graphic (ignoring what covers it).
  bool AcceptsPointerAt(Vec2 pixels) const;

 protected:
  Graphic() = default;
};

}  // namespace engine
