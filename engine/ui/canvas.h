#pragma once
#include "engine/core/component.h"
#include "engine/core/device.h"
#include "engine/math/vec.h"

namespace engine {

// A screen-space surface the widgets under it are drawn on. Its size in canvas units
// follows the reference resolution: the scale factor between canvas units and screen
// pixels blends the width ratio and the height ratio (geometrically) by `match`
// (0 = match the width, 1 = match the height).
class Canvas final : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  float match = 0;
  // Draw order among canvases: higher draws later (on top).
  int sortingOrder = 0;
  // A canvas nested in another draws in its parent's order unless this is set.
  bool overrideSorting = false;

  // Screen pixels per canvas unit, from the current screen size of the device.
  float scaleFactor() const;
  // The whole canvas in canvas units.
  Vec2 size() const;
  Vec2 ScreenToCanvas(Vec2 pixels) const { return pixels / scaleFactor(); }
  Vec2 CanvasToScreen(Vec2 units) const { return units * scaleFactor(); }
  // The device's safe area (the part clear of notches and bars) in canvas units.
  Rect safeArea() const;

  // Outermost canvas: no canvas above it.
  bool isRootCanvas() const;
};

}  // namespace engine
