#pragma once
#include "engine/core/component.h"

// Spins its object about its local vertical axis.
class ItemRotate : public engine::Component {
 public:
  bool Rotate = true;
  float Speed = 10;   // degrees per second
  float m_value = 0;  // current yaw, degrees

 protected:
  void Start() override;
  void Update() override;
};
