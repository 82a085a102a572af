/*
 * Converts between screen pixels and canvas units. The sizes all rest on scaleFactor, which is
 * worked out from the device at each call, so a screen change needs no notification.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

float Canvas::scaleFactor() const {
  const Device& d = world().device();
  // The logarithms below need positive ratios, so a missing size falls back to one pixel per unit.
  if (d.screenWidth <= 0 || d.screenHeight <= 0 || referenceResolution.x <= 0 ||
      referenceResolution.y <= 0)
    return 1.0f;
  float logW = std::log2(static_cast<float>(d.screenWidth) / referenceResolution.x);
  float logH = std::log2(static_cast<float>(d.screenHeight) / referenceResolution.y);
  // For a 2160x1920 screen and a 1080x1920 reference the logs are 1 and 0; match 0.5 gives 2^0.5,
  // about 1.41.
  return std::exp2(LerpUnclamped(logW, logH, Clamp01(match)));
}

Vec2 Canvas::size() const {
  const Device& d = world().device();
  return Vec2{static_cast<float>(d.screenWidth), static_cast<float>(d.screenHeight)} /
         scaleFactor();
}

Rect Canvas::safeArea() const {
  const Rect& a = world().device().safeArea;
  float s = scaleFactor();
  return {a.x / s, a.y / s, a.width / s, a.height / s};
}

bool Canvas::isRootCanvas() const {
  GameObject* p = gameObject()->parentObject();
  return !p || !p->GetComponentInParent<Canvas>();
}

}  // namespace engine
