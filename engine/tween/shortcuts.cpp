/*
 * Builds tweens by giving Tween::To a getter and setter for one property. The getter runs when the
 * tween begins, not here, so changes made during a delay count. The lambdas keep bare pointers;
 * the object is also passed as the target, whose alive check comes before either lambda is used.
 */
#include "engine/tween/shortcuts.h"

namespace engine {

Tween DoScale(Transform* t, Vec3 scale, float duration) {
  return Tween::To<Vec3>(
      t, [t] { return t->localScale(); }, [t](Vec3 v) { t->SetLocalScale(v); }, scale, duration);
}

Tween DoScale(Transform* t, float uniformScale, float duration) {
  return DoScale(t, Vec3::One() * uniformScale, duration);
}

Tween DoColor(SpriteRenderer* sr, Color color, float duration) {
  return Tween::To<Color>(
      sr, [sr] { return sr->color; }, [sr](Color c) { sr->color = c; }, color, duration);
}

Tween DoFade(SpriteRenderer* sr, float alpha, float duration) {
  // Writes alpha alone, leaving the other channels free to change meanwhile.
  return Tween::To<float>(
      sr, [sr] { return sr->color.a; }, [sr](float a) { sr->color.a = a; }, alpha, duration);
}

Tween DoColor(const MaterialRef& m, Color color, float duration) {
  return DoColor(m.get(), color, duration);
}

Tween DoColor(Material* m, Color color, float duration) {
  return Tween::To<Color>(
      m, [m] { return m->color; }, [m](Color c) { m->color = c; }, color, duration);
}

Tween DoFade(Material* m, float alpha, float duration) {
  return Tween::To<float>(
      m, [m] { return m->color.a; }, [m](float a) { m->color.a = a; }, alpha, duration);
}

}  // namespace engine
