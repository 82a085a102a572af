/*
 * Queued key presses become the current frame's at the input phase, which drops the previous
 * frame's.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

bool InputState::KeyDown(Key k) const {
  return std::find(down_.begin(), down_.end(), k) != down_.end();
}

void InputState::OnPhase(FramePhase p) {
  if (p != FramePhase::Input) return;
  down_.clear();
  down_.swap(queued_);
}

}  // namespace engine
