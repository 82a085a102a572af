#pragma once
#include "engine/core/transform.h"
#include "engine/gfx/material.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/tween.h"

namespace engine {

// Ready-made tweens; each is keyed by the object passed, for Tween::Kill / Tween::Complete.

// Local scale of a transform.
Tween DoScale(Transform* t, Vec3 scale, float duration);
Tween DoScale(Transform* t, float uniformScale, float duration);
// Colour (all four channels) of a sprite renderer.
Tween DoColor(SpriteRenderer* sr, Color color, float duration);
// Only the alpha of a sprite renderer's colour.
Tween DoFade(SpriteRenderer* sr, float alpha, float duration);
// Main colour of a material; a material that is freed stops the tween.
Tween DoColor(const MaterialRef& m, Color color, float duration);
Tween DoColor(Material* m, Color color, float duration);
Tween DoFade(Material* m, float alpha, float duration);

}  // namespace engine
