/*
 * Implements the tween handle and the lookups by target key. Copies of a handle share one
 * playable, so a setting made through one shows in all. Empty handles ignore every call and still
 * chain. Lookups go through the current world's tween service and find nothing when there is no
 * world or service.
 */
#include "engine/tween/tween.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/tween/tween_service.h"

namespace engine {

Tween& Tween::SetEase(Ease ease) {
  if (p_) p_->ease = ease;
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (p_) p_->delay = seconds > 0 ? seconds : 0;
  return *this;
}

Tween& Tween::SetUpdateUnscaled(bool unscaled) {
  if (p_) p_->unscaled = unscaled;
  return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
  if (p_) p_->onComplete = std::move(fn);
  return *this;
}

void Tween::Kill(bool complete) {
  if (!p_) return;
  // Finish has to come first, as it does nothing once `killed` is set.
  if (complete) p_->Finish(true);
  p_->killed = true;
}

void Tween::Complete(bool withCallbacks) {
  if (p_) p_->Finish(withCallbacks);
}

bool Tween::IsActive() const {
  return p_ && p_->active() && p_->TargetsAlive();
}

int Tween::KillKey(const void* key, bool complete) {
  // The list is a copy that shares ownership, so handlers run by Finish may start or kill tweens
  // without disturbing this loop.
  auto found = detail::PlayablesOf(key);
  for (auto& p : found) {
    if (complete) p->Finish(true);
    p->killed = true;
  }
  return static_cast<int>(found.size());
}

int Tween::CompleteKey(const void* key, bool withCallbacks) {
  auto found = detail::PlayablesOf(key);
  for (auto& p : found) p->Finish(withCallbacks);
  return static_cast<int>(found.size());
}

namespace detail {

void RegisterPlayable(std::shared_ptr<Playable> p) {
  World::Current().Get<TweenService>().Add(std::move(p));
}

std::vector<std::shared_ptr<Playable>> PlayablesOf(const void* key) {
  if (!key || !World::HasCurrent()) return {};
  auto* svc = World::Current().Find<TweenService>();
  return svc ? svc->Of(key) : std::vector<std::shared_ptr<Playable>>{};
}

int ActivePlayableCount() {
  if (!World::HasCurrent()) return 0;
  auto* svc = World::Current().Find<TweenService>();
  return svc ? svc->ActiveCount() : 0;
}

}  // namespace detail
}  // namespace engine
