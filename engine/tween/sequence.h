#pragma once
#include <functional>
#include <memory>

#include "engine/tween/tween.h"

namespace engine {

namespace detail {
class SequenceCore;
}

// Tweens and calls laid out on one timeline. Append places after everything so far, Join
// alongside the last appended tween, Insert and InsertCallback at a time. Calls at the
// same moment as a tween's end run after it; items at one time run in the order added.
// A sequence stops silently when the object of any tween still due in it has gone.
class Sequence {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(Tween t);
  Sequence& Join(Tween t);
  Sequence& Insert(float atSeconds, Tween t);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atSeconds, std::function<void()> fn);
  Sequence& OnComplete(std::function<void()> fn);
  Sequence& SetDelay(float seconds);
  Sequence& SetUpdateUnscaled(bool unscaled = true);
  // Lets Tween::Kill / Tween::Complete find the sequence by this target.
  Sequence& SetTarget(TweenTarget target);

  void Kill(bool complete = false);
  // Runs every remaining part to its end; with callbacks, the inserted calls and the
  // handlers run too, in timeline order.
  void Complete(bool withCallbacks = true);
  bool IsActive() const;
  bool IsComplete() const;
  explicit operator bool() const { return p_ != nullptr; }
  float Duration() const;

 private:
  std::shared_ptr<detail::SequenceCore> p_;
};

}  // namespace engine
