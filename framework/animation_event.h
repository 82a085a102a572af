#pragma once
#include "engine/core/component.h"
#include "framework/notification.h"

namespace GGame {

// Turns the end of an animation into a notification: an animation calls OnAnimFinished at
// its last frame, and every subscriber of onAnimFinished runs, in subscription order.
class AnimationEvent : public engine::Component {
 public:
  Notification<> onAnimFinished;

  void OnAnimFinished() {
    if (!onAnimFinished.empty()) onAnimFinished.Call();
  }
};

}  // namespace GGame
