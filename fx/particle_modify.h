#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/gfx/particle_system.h"
#include "engine/math/color.h"

// Recolours a set of particle renderers together (the success burst in the skin's colour).
class ParticleModify : public engine::Component {
 public:
  std::vector<engine::Ptr<engine::ParticleSystemRenderer>> PsrColorNeedSets;

  // Each renderer gets its own material copy with main colour `c`; gone renderers and
  // renderers without a material are passed over.
  void SetColor(engine::Color c);
};
