/*
 * Cuts an image's rectangle down to its filled part, measured from the chosen edge.
 */
#include "engine/ui/image.h"

#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) {
  fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

Rect Image::FilledRect(Rect r) const {
  if (type != Type::Filled) return r;
  if (fillMethod == FillMethod::Horizontal) {
    float w = r.width * fillAmount_;
    // Width 200 at fill 0.25 leaves 50, so x moves by 150 to keep the right edge fixed.
    if (fillOrigin == Right) r.x += r.width - w;
    r.width = w;
  } else if (fillMethod == FillMethod::Vertical) {
    float h = r.height * fillAmount_;
    if (fillOrigin == Top) r.y += r.height - h;
    r.height = h;
  }
  return r;
}

}  // namespace engine
