#pragma once
#include "engine/math/color.h"
#include "engine/tween/tween.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Image;

// Ready-made tweens of widgets, keyed by the widget for Tween::Kill / Tween::Complete.

// Colour (all four channels) of a text or image.
Tween DoColor(Graphic* g, Color color, float duration);
// Only the alpha of a text's or image's colour.
Tween DoFade(Graphic* g, float alpha, float duration);
// The opacity of a canvas group.
Tween DoFade(CanvasGroup* group, float alpha, float duration);
// The fill amount of an image (kept within 0..1).
Tween DoFillAmount(Image* image, float amount, float duration);

}  // namespace engine
