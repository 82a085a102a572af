#pragma once
#include "engine/core/component.h"

// Removes its object `delay` seconds of game time after its start (effects that play once).
class AutoDestroy : public engine::Component {
 public:
  float delay = 0.3f;

 protected:
  void Start() override;

 private:
  engine::Routine DestroyLater(float seconds);
};
