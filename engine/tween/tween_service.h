#pragma once
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/tween/tween_core.h"

namespace engine {

// Advances the world's standalone tweens and sequences in the Tweens phase: game time by
// default, real time for those set unscaled. Tweens made during the pass start next frame.
class TweenService : public Service {
 public:
  void OnPhase(FramePhase phase) override;
  void Add(std::shared_ptr<detail::Playable> p) { list_.push_back(std::move(p)); }
  // Running standalone entries with this target key.
  std::vector<std::shared_ptr<detail::Playable>> Of(const void* key) const;
  int ActiveCount() const;

 private:
  std::vector<std::shared_ptr<detail::Playable>> list_;
};

}  // namespace engine
