#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace GGame {

// Removes its object after a time (from Init), when an animation reports its end, or when
// the object is disabled, as the designer chooses.
class AutoDesactive : public engine::Component {
 public:
  float Delay = 1;               // seconds from Init until the object is destroyed
  bool IgnoreTimeScale = false;  // count Delay in real time
  bool DismissByAnimEvent = false;
  bool DismissWhenInvisible = false;

  // Starts the timer.
  void Init();
  void OnAnimationPlayFinished(int animId);
  void OnAnimationPlayFinished2(const std::string& animId);
  // Deactivates the object (which destroys it when DismissWhenInvisible is set).
  void Desactive();

 protected:
  void OnDisable() override;

 private:
  engine::Routine DestorySelf();
  void DestroySelfNow();
};

}  // namespace GGame
