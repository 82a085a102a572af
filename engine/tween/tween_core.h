#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween_target.h"

namespace engine::detail {

// Slack for comparing accumulated frame times with durations, so a 0.2 s tween stepped at
// 1/60 s ends on frame 12 and not on frame 13 because of float rounding.
inline constexpr double kTweenEpsilon = 1e-6;

// Anything the tween service advances: a single tween or a sequence.
class Playable {
 public:
  virtual ~Playable() = default;
  // Moves time on by dt seconds (already chosen scaled or real by the caller).
  virtual void Advance(double dt) = 0;
  // Jumps to the end: end values set, handlers run only with callbacks.
  virtual void Finish(bool withCallbacks) = 0;
  // Total length including the delay.
  virtual double Span() const = 0;
  // False once an animated object has gone.
  virtual bool TargetsAlive() const { return target.alive(); }

  bool active() const { return !killed && !done; }
  void FireComplete() {
    if (!onComplete) return;
    auto fn = onComplete;  // the handler may replace itself
    fn();
  }

  TweenTarget target;
  double delay = 0;
  double elapsed = 0;  // includes the delay
  Ease ease = kDefaultEase;
  bool unscaled = false;
  bool killed = false;
  bool done = false;
  bool nested = false;  // driven by a sequence, not by the service
  std::function<void()> onComplete;
};

inline float TweenLerp(float a, float b, float t) {
  return a + (b - a) * t;
}
inline Vec2 TweenLerp(Vec2 a, Vec2 b, float t) {
  return a + (b - a) * t;
}
inline Vec3 TweenLerp(Vec3 a, Vec3 b, float t) {
  return a + (b - a) * t;
}
inline Color TweenLerp(Color a, Color b, float t) {
  return {TweenLerp(a.r, b.r, t), TweenLerp(a.g, b.g, t), TweenLerp(a.b, b.b, t),
          TweenLerp(a.a, b.a, t)};
}

// One value driven from its value at the tween's start to `end`.
template <class T>
class TweenCore final : public Playable {
 public:
  std::function<T()> get;
  std::function<void(T)> set;
  T start{};
  T end{};
  double duration = 0;
  bool started = false;

  void Advance(double dt) override {
    if (!active()) return;
    if (!target.alive()) {
      killed = true;
      return;
    }
    elapsed += dt;
    if (elapsed + kTweenEpsilon < delay) return;
    if (!started) {
      start = get();
      started = true;
    }
    double local = elapsed - delay;
    if (duration <= 0 || local + kTweenEpsilon >= duration) {
      set(end);  // exactly the end value, whatever the easing's rounding
      done = true;
      FireComplete();
      return;
    }
    set(TweenLerp(start, end, Evaluate(ease, static_cast<float>(local / duration))));
  }

  void Finish(bool withCallbacks) override {
    if (!active()) return;
    if (!target.alive()) {
      killed = true;
      return;
    }
    started = true;
    set(end);
    done = true;
    if (withCallbacks) FireComplete();
  }

  double Span() const override { return delay + duration; }
};

// The tween service of the current world: keeps and advances every standalone tween and
// sequence in the Tweens phase.
void RegisterPlayable(std::shared_ptr<Playable> p);
// Standalone tweens and sequences whose target key is `key`.
std::vector<std::shared_ptr<Playable>> PlayablesOf(const void* key);
int ActivePlayableCount();

}  // namespace engine::detail
