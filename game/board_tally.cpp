#include "game/board_tally.h"

#include <algorithm>
#include <cmath>

#include "rope/rope3d.h"
#include "rope/stage.h"

BoardTally TallyBoard(const Stage* stage, float seconds, bool won) {
  BoardTally t;
  if (!stage) return t;
  for (const auto& h : stage->Holes) {
    const RopeHole* hole = h;
    const Rope3D* rope = hole ? hole->Rope.get() : nullptr;
    if (!rope) continue;
    ++t.ropes;
    if (rope->IsComplete() && rope->IsVaild() && !rope->HasObstacle()) ++t.home;
  }
  if (t.ropes > 0) t.progress = static_cast<float>(t.home) / static_cast<float>(t.ropes);
  // The bonus is for bringing every rope home quickly; a level won any other way (the
  // simulator's win step, a debug key) earns none.
  if (won && t.ropes > 0 && t.home == t.ropes) {
    const float under = kParSecondsPerRope * static_cast<float>(t.ropes) - std::max(seconds, 0.0f);
    t.speedBonus = under > 0 ? static_cast<int>(std::floor(under)) * kPointsPerSecondUnderPar : 0;
  }
  t.score = t.home * kPointsPerRope + t.speedBonus;
  return t;
}
