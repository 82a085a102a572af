/*
 * Walks the stage's holes, finds two named children under each hole's visual and lets
 * SkinInfo::Apply change their materials.
 */
#include "ui/skin_board.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/gfx/renderer.h"
#include "rope/board_builder.h"
#include "rope/stage.h"
#include "ui/skin_info.h"

namespace {
// Searches direct children only; the first one with the name decides the result.
engine::MeshRenderer* Part(engine::Transform* body, const char* name) {
  if (!body) return nullptr;
  for (engine::Transform* c : body->children())
    if (c->gameObject()->name() == name) return c->GetComponent<engine::MeshRenderer>();
  return nullptr;
}
}  // namespace

void ApplySkinToStage(const SkinInfo& skin, const Stage& stage) {
  for (const auto& h : stage.Holes) {
    const RopeHole* hole = h;
    const engine::MeshRenderer* visual = hole ? hole->Visual.get() : nullptr;
    engine::Transform* body = visual ? visual->transform() : nullptr;
    engine::MeshRenderer* part2 = Part(body, board::kHolePart2);
    engine::MeshRenderer* part4 = Part(body, board::kHolePart4);
    // The null sprite and particle targets are skipped by Apply, and so is a part that was not
    // found.
    if (part2 || part4) skin.Apply(nullptr, part2, part4, nullptr);
  }
}
