#pragma once

namespace engine {

// Easing curves: progress 0..1 in, eased progress out (Back curves overshoot).
enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InSine,
  OutSine,
  InOutSine,
  InBack,
  OutBack,
  InOutBack,
  OutBounce,
};

// The easing a tween gets unless it asks for another.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// f(0) = 0 and f(1) = 1 for every curve; t is clamped to 0..1 first.
float Evaluate(Ease ease, float t);

}  // namespace engine
