/*
 * Combines a widget's own settings with the canvas groups that apply to it, both for its drawn
 * colour and for pointer hits.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
  return GetComponent<RectTransform>();
}

Color Graphic::EffectiveColor() const {
  return color.WithAlpha(color.a * CanvasGroup::EffectiveAlpha(gameObject()));
}

bool Graphic::AcceptsPointerAt(Vec2 pixels) const {
  if (!raycastTarget || !isActiveAndEnabled()) return false;
  RectTransform* rt = rectTransform();
  // Without a RectTransform there is no area to hit, so the graphic refuses the pointer.
  if (!rt || !rt->ContainsScreenPoint(pixels)) return false;
  return CanvasGroup::AllowsPointer(gameObject());
}

}  // namespace engine
