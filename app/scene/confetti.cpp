/*
 * Reads the source burst's colour, gives each listed system its accent or a shade of that colour,
 * and only then plays the source; without a source nothing is coloured or played.
 */
#include "app/scene/confetti.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/particle_system.h"

namespace app {

engine::Color ConfettiShades::ShadeOf(engine::Color base, float hueShift, float towardWhite,
                                      float darker) {
  // Round the wheel in HSV: the same saturation and brightness, another hue.
  const float mx = std::max({base.r, base.g, base.b}), mn = std::min({base.r, base.g, base.b});
  const float d = mx - mn;
  float h = 0;
  // A grey has no hue: h stays 0 and, with d near 0, channel gives about mx whatever the shift.
  if (d > 1e-6f) {
    if (mx == base.r)
      h = std::fmod((base.g - base.b) / d + 6, 6.0f);
    else if (mx == base.g)
      h = (base.b - base.r) / d + 2;
    else
      h = (base.r - base.g) / d + 4;
  }
  // Hue counts in sixths of the wheel, and the added 6 keeps shifts down to -360 degrees from
  // going negative. Red turned by 60 gives h = 1, so the channels come out 1, 1, 0: yellow.
  h = std::fmod(h + hueShift / 60 + 6, 6.0f);
  auto channel = [&](float n) {
    const float k = std::fmod(n + h, 6.0f);
    return mx - d * std::clamp(std::min(k, 4 - k), 0.0f, 1.0f);
  };
  const engine::Color turned{channel(5), channel(3), channel(1), base.a};
  const float w = engine::Clamp01(towardWhite), k = 1 - engine::Clamp01(darker);
  auto mix = [&](float c) { return (c + (1 - c) * w) * k; };
  return {mix(turned.r), mix(turned.g), mix(turned.b), base.a};
}

void ConfettiShades::Start() {
  engine::ParticleSystem* source = Source;
  if (!source) return;
  const engine::Color base = source->startColor;
  for (const Shade& s : Shades)
    if (engine::ParticleSystem* ps = s.system)
      ps->startColor =
          s.accent.a > 0 ? s.accent : ShadeOf(base, s.hueShift, s.towardWhite, s.darker);
  // The bursts wait for their colours: the template builds them without playing.
  source->Play(true);
}

}  // namespace app
