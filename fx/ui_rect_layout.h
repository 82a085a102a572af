#pragma once
#include "engine/core/component.h"

// Lowers a top-stretched UI rectangle below the notch of notched phones.
class UIRectLayout : public engine::Component {
 public:
  static constexpr float kNotchInset = 44;  // canvas units

 protected:
  void Awake() override;
};
