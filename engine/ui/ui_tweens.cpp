/*
 * Each function builds a tween from a getter and a setter on the widget, plus the target value and
 * duration.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace engine {

Tween DoColor(Graphic* g, Color color, float duration) {
  return Tween::To<Color>(
      g, [g] { return g->color; }, [g](Color c) { g->color = c; }, color, duration);
}

Tween DoFade(Graphic* g, float alpha, float duration) {
  // Writes the alpha channel alone, so changes made to red, green or blue during the fade are
  // kept.
  return Tween::To<float>(
      g, [g] { return g->color.a; }, [g](float a) { g->color.a = a; }, alpha, duration);
}

Tween DoFade(CanvasGroup* group, float alpha, float duration) {
  return Tween::To<float>(
      group, [group] { return group->alpha; }, [group](float a) { group->alpha = a; }, alpha,
      duration);
}

Tween DoFillAmount(Image* image, float amount, float duration) {
  // Stepping through SetFillAmount applies its clamp to each value written.
  return Tween::To<float>(
      image, [image] { return image->fillAmount(); }, [image](float v) { image->SetFillAmount(v); },
      amount, duration);
}

}  // namespace engine
