#pragma once
#include "engine/core/component.h"

// The popup offering a skin for a rewarded video. Its buttons arrive with the skin screen's
// own work.
class SkinReward : public engine::Component {
 public:
  int m_skinId = 0;
  void Setup(int skinId) { m_skinId = skinId; }
};
