/*
 * Drives the drag targets of a board's ropes round small circles: Begin records the ropes and
 * their centres, then Step places the targets. The pointers are not owned, so call Begin again
 * after the board changes.
 */
#include "app/shot/rope_mover.h"

#include <cmath>

#include "engine/core/transform.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace shot {

void RopeMover::Begin() {
  ropes_.clear();
  const GamePlay* play = GamePlay::Instance;
  if (!play || !play->Stage) return;
  for (const auto& h : play->Stage->Holes) {
    const RopeHole* hole = h;
    Rope3D* rope = hole ? static_cast<Rope3D*>(hole->Rope) : nullptr;
    // Step uses MovePoint unchecked.
    if (!rope || !rope->MovePoint) continue;
    ropes_.push_back({rope, rope->transform()->position()});
  }
}

void RopeMover::Step(int frame) {
  for (size_t i = 0; i < ropes_.size(); ++i) {
    Rope3D* rope = ropes_[i].rope;
    // 0.12 radians a frame makes a turn in about 52 frames.
    const float a = static_cast<float>(frame) * 0.12f + static_cast<float>(i) * 1.3f;
    const engine::Vec3 c = ropes_[i].centre;
    rope->MovePoint->SetPosition({c.x + kRadius * std::cos(a), c.y + kRadius * std::sin(a), c.z});
  }
}

}  // namespace shot
