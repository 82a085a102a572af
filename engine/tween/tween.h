#pragma once
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/tween/ease.h"
#include "engine/tween/tween_core.h"
#include "engine/tween/tween_target.h"

namespace engine {

// A handle on one running tween. Tweens run in game time in the world's Tweens phase,
// start from the value the getter gives when they begin (after any delay), and end on
// exactly `end`. Setters return the handle so calls chain:
//   Tween::To(sr, getter, setter, 1.0f, 0.2f).SetEase(Ease::Linear).OnComplete(fn);
// Extending to a new kind of object needs only To with a getter and a setter, e.g.
//   Tween DoFade(Image* i, float a, float d) {
//     return Tween::To(i, [i] { return i->color.a; }, [i](float v) { i->color.a = v; }, a, d);
//   }
class Tween {
 public:
  Tween() = default;

  // Supported value types: float, Vec2, Vec3, Color.
  template <class T>
  static Tween To(TweenTarget target, std::type_identity_t<std::function<T()>> getter,
                  std::type_identity_t<std::function<void(T)>> setter, T end, float duration) {
    auto core = std::make_shared<detail::TweenCore<T>>();
    core->target = std::move(target);
    core->get = std::move(getter);
    core->set = std::move(setter);
    core->end = end;
    core->duration = duration > 0 ? duration : 0;
    detail::RegisterPlayable(core);
    return Tween(core);
  }

  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // Real time instead of game time: runs on while the time scale is 0.
  Tween& SetUpdateUnscaled(bool unscaled = true);
  Tween& OnComplete(std::function<void()> fn);

  // Stops the tween where it is; with complete, first jumps to the end and runs the handler.
  void Kill(bool complete = false);
  // Jumps to the end value now, with or without the completion handler.
  void Complete(bool withCallbacks = true);
  // Still running (not finished, not killed, target alive).
  bool IsActive() const;
  bool IsComplete() const { return p_ && p_->done; }
  explicit operator bool() const { return p_ != nullptr; }
  float Duration() const { return p_ ? static_cast<float>(p_->Span()) : 0.0f; }

  // The standalone tweens and sequences on `target` (tweens inside a sequence are the
  // sequence's). Kill with complete jumps them to their ends and runs their handlers.
  // Each returns how many it affected.
  template <class T>
  static int Kill(const T* target, bool complete = false) {
    return KillKey(TweenKey(target), complete);
  }
  template <class T>
  static int Kill(const std::shared_ptr<T>& target, bool complete = false) {
    return KillKey(TweenKey(target.get()), complete);
  }
  template <class T>
  static int Complete(const T* target, bool withCallbacks = true) {
    return CompleteKey(TweenKey(target), withCallbacks);
  }
  template <class T>
  static int Complete(const std::shared_ptr<T>& target, bool withCallbacks = true) {
    return CompleteKey(TweenKey(target.get()), withCallbacks);
  }
  template <class T>
  static bool IsTweening(const T* target) {
    return !detail::PlayablesOf(TweenKey(target)).empty();
  }
  static int KillKey(const void* key, bool complete);
  static int CompleteKey(const void* key, bool withCallbacks);
  // Standalone tweens and sequences still running in the current world.
  static int ActiveCount() { return detail::ActivePlayableCount(); }

 private:
  friend class Sequence;
  explicit Tween(std::shared_ptr<detail::Playable> p) : p_(std::move(p)) {}
  std::shared_ptr<detail::Playable> p_;
};

}  // namespace engine
