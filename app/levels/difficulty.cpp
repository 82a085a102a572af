#include "app/levels/difficulty.h"

#include <cmath>

namespace levels {

Difficulty DifficultyOf(const board::BoardData& b, const Solution& s) {
  Difficulty d;
  const int classes = s.Classes();
  if (classes > 0) d.share = static_cast<float>(s.Winning()) / static_cast<float>(classes);
  d.solvable = s.clean > 0;
  // Each rope's classes are its own choice, so all of them together multiply.
  double combined = 0;
  for (const RopeSolution& r : s.ropes)
    combined += std::log2(static_cast<double>(r.classes.size()));
  if (d.solvable) d.bits = static_cast<float>(combined - std::log2(s.clean));
  float straight = 0;
  for (const board::HoleDef& h : b.holes)
    straight += engine::Vec2::Distance(h.knob + h.initOffset, h.socket);
  if (straight > 0 && d.solvable) d.detour = s.shortest / straight;
  return d;
}

}  // namespace levels
