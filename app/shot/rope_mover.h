#pragma once
#include <vector>

#include "engine/math/vec.h"

class Rope3D;

namespace shot {

// Every rope's drag target on a small circle around where its knob stood, a different phase
// per rope, so all of them move at once: the busiest frames a board can have, for timing.
class RopeMover {
 public:
  // Takes the ropes of the board on stage now.
  void Begin();
  // Puts every drag target where it is at `frame`.
  void Step(int frame);

 private:
  static constexpr float kRadius = 0.35f;
  struct Moving {
    Rope3D* rope;
    engine::Vec3 centre;
  };
  std::vector<Moving> ropes_;
};

}  // namespace shot
