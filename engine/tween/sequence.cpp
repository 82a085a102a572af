/*
 * Plays tweens and calls along one timeline. The builder methods put items into a list sorted by
 * start time, and each Advance walks that list from the front, handing every due tween the time it
 * has not yet had and firing each due call once. Item times and the timeline's end leave out the
 * sequence's own delay, which only Span and the elapsed time include. The handle and the tween
 * service work on the same core object.
 */
#include "engine/tween/sequence.h"

#include <algorithm>

#include "engine/tween/tween_core.h"

namespace engine {
namespace detail {

class SequenceCore final : public Playable {
 public:
  struct Item {
    double at = 0;
    std::shared_ptr<Playable> tween;  // or a call
    std::function<void()> call;
    bool fired = false;
  };

  void Place(double at, Item item) {
    item.at = at < 0 ? 0 : at;
    if (item.tween) {
      item.tween->nested = true;
      // The length is read once here, so a delay given to the tween after it was added does not
      // move the timeline's end.
      end_ = std::max(end_, item.at + item.tween->Span());
    } else {
      end_ = std::max(end_, item.at);
    }
    // Kept sorted by time; equal times stay in the order they were added.
    auto pos = std::upper_bound(items_.begin(), items_.end(), item.at,
                                [](double t, const Item& i) { return t < i.at; });
    items_.insert(pos, std::move(item));
  }
  void Append(std::shared_ptr<Playable> t) {
    // Must be noted before Place moves the end. After appending tweens of 1 s and 2 s, the start
    // is 1 and the end 3, so a Join begins at 1.
    lastStart_ = end_;
    Place(end_, Item{0, std::move(t), {}, false});
  }
  void Join(std::shared_ptr<Playable> t) { Place(lastStart_, Item{0, std::move(t), {}, false}); }
  void Insert(double at, std::shared_ptr<Playable> t) {
    Place(at, Item{0, std::move(t), {}, false});
  }
  void Call(double at, std::function<void()> fn) {
    Place(at, Item{0, nullptr, std::move(fn), false});
  }
  // Leaves lastStart_ alone: a Join after an interval still lines up with the last appended tween.
  void Interval(double s) { end_ += s > 0 ? s : 0; }

  bool TargetsAlive() const override {
    if (!target.alive()) return false;
    // Finished tweens are skipped, so their objects may go while the sequence plays on.
    for (const Item& i : items_)
      if (i.tween && i.tween->active() && !i.tween->TargetsAlive()) return false;
    return true;
  }

  void Advance(double dt) override {
    if (!active()) return;
    if (!TargetsAlive()) {
      killed = true;
      return;
    }
    elapsed += dt;
    if (elapsed + kTweenEpsilon < delay) return;
    double local = elapsed - delay;
    for (size_t k = 0; k < items_.size(); ++k) {
      Item& i = items_[k];
      if (i.at > local + kTweenEpsilon) break;
      if (i.tween) {
        // Only the difference to the tween's own clock is passed on, capped at its length. For a
        // tween at 1 s lasting 0.5 s, a step from 1.2 to 1.8 passes 0.5 - 0.2 = 0.3. The max
        // guards against a slightly negative step when the epsilon lets an item start early.
        double to = std::min(local - i.at, i.tween->Span());
        if (i.tween->active()) i.tween->Advance(std::max(0.0, to - i.tween->elapsed));
      } else if (!i.fired) {
        // Marked before the call, so a call that completes this sequence is not run a second time
        // by Finish.
        i.fired = true;
        if (i.call) i.call();
      }
      if (killed) return;  // a call killed the sequence
    }
    // active() is asked again because a call above may already have completed the sequence; its
    // handler would otherwise run twice.
    if (local + kTweenEpsilon >= end_ && active()) {
      done = true;
      FireComplete();
    }
  }

  void Finish(bool withCallbacks) override {
    if (!active()) return;
    if (!TargetsAlive()) {
      killed = true;
      return;
    }
    for (size_t k = 0; k < items_.size(); ++k) {
      Item& i = items_[k];
      if (i.tween) {
        // Returns at once for a tween already finished. Going in timeline order lets the later of
        // two tweens on one value decide the result.
        i.tween->Finish(withCallbacks);
      } else if (!i.fired) {
        i.fired = true;
        if (withCallbacks && i.call) i.call();
      }
      if (killed) return;
    }
    elapsed = delay + end_;
    done = true;
    if (withCallbacks) FireComplete();
  }

  double Span() const override { return delay + end_; }

 private:
  std::vector<Item> items_;
  double end_ = 0;        // end of the timeline so far
  double lastStart_ = 0;  // where the last appended tween began (for Join)
};

}  // namespace detail

Sequence Sequence::Create() {
  Sequence s;
  s.p_ = std::make_shared<detail::SequenceCore>();
  // Registered while still empty: with no delay, an empty sequence is complete at its first
  // Advance, so add the parts before then.
  detail::RegisterPlayable(s.p_);
  return s;
}

Sequence& Sequence::Append(Tween t) {
  if (p_ && t) p_->Append(t.p_);
  return *this;
}
Sequence& Sequence::Join(Tween t) {
  if (p_ && t) p_->Join(t.p_);
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, Tween t) {
  if (p_ && t) p_->Insert(atSeconds, t.p_);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (p_) p_->Interval(seconds);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  // Span less the delay is the bare end of the timeline, the scale on which items are placed.
  if (p_) p_->Call(p_->Span() - p_->delay, std::move(fn));
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> fn) {
  if (p_) p_->Call(atSeconds, std::move(fn));
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> fn) {
  if (p_) p_->onComplete = std::move(fn);
  return *this;
}
Sequence& Sequence::SetDelay(float seconds) {
  if (p_) p_->delay = seconds > 0 ? seconds : 0;
  return *this;
}
Sequence& Sequence::SetUpdateUnscaled(bool unscaled) {
  if (p_) p_->unscaled = unscaled;
  return *this;
}
Sequence& Sequence::SetTarget(TweenTarget target) {
  if (p_) p_->target = std::move(target);
  return *this;
}

void Sequence::Kill(bool complete) {
  if (!p_) return;
  if (complete) p_->Finish(true);
  p_->killed = true;
}
void Sequence::Complete(bool withCallbacks) {
  if (p_) p_->Finish(withCallbacks);
}
bool Sequence::IsActive() const {
  return p_ && p_->active() && p_->TargetsAlive();
}
bool Sequence::IsComplete() const {
  return p_ && p_->done;
}
float Sequence::Duration() const {
  return p_ ? static_cast<float>(p_->Span()) : 0.0f;
}

}  // namespace engine
