/*
 * Steps each running playable that is not nested once per Tweens phase, then drops the ones that
 * no longer run. Lookups and counts apply the same running test to the shared list, so an entry
 * that ended mid-pass is already left out before it is erased.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>

namespace engine {

namespace {
bool Running(const detail::Playable& p) {
  return p.active() && !p.nested;
}
}  // namespace

void TweenService::OnPhase(FramePhase phase) {
  if (phase != FramePhase::Tweens) return;
  const Time& t = World::Current().time();
  // The pass uses an index and a count fixed up front because Add may reallocate the vector, which
  // would invalidate iterators.
  size_t n = list_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<detail::Playable> p = list_[i];  // handlers may grow the list
    if (!Running(*p)) continue;
    p->Advance(p->unscaled ? t.unscaledDeltaTime : t.deltaTime);
  }
  list_.erase(
      std::remove_if(list_.begin(), list_.end(),
                     [](const std::shared_ptr<detail::Playable>& p) { return !Running(*p); }),
      list_.end());
}

std::vector<std::shared_ptr<detail::Playable>> TweenService::Of(const void* key) const {
  std::vector<std::shared_ptr<detail::Playable>> out;
  for (auto& p : list_)
    if (Running(*p) && p->target.key() == key) out.push_back(p);
  return out;
}

int TweenService::ActiveCount() const {
  return static_cast<int>(std::count_if(
      list_.begin(), list_.end(),
      [](const std::shared_ptr<detail::Playable>& p) { return Running(*p) && p->TargetsAlive(); }));
}

}  // namespace engine
