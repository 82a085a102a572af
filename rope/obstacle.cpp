/*
 * Paints an obstacle in the alarm colour while its rope list has entries, and restores the colour
 * saved in Start when the last one leaves.
 */
#include "rope/obstacle.h"

#include <algorithm>

#include "engine/gfx/renderer.h"
#include "rope/game_seam.h"
#include "rope/rope3d.h"

void Obstacle::Start() {
  if (!Visual) return;
  auto base = Visual->sharedMaterial();
  // Later tints write into the material itself, so each obstacle needs its own; a shared one would
  // colour its other users too.
  auto own = base ? base->Copy() : std::make_shared<engine::Material>();
  Visual->SetSharedMaterial(own);
  m_ObstacleColor = own->color;
}

engine::Color Obstacle::CurrentColor() const {
  auto m = Visual ? Visual->sharedMaterial() : nullptr;
  return m ? m->color : m_ObstacleColor;
}

void Obstacle::RopeEnter(Rope3D* rope) {
  if (std::find(Ropes.begin(), Ropes.end(), rope) != Ropes.end()) return;
  Ropes.emplace_back(rope);
  if (auto m = Visual ? Visual->sharedMaterial() : nullptr)
    m->color = rope_seam::CurrentInvalidColors().obstacle;
}

void Obstacle::RopeExist(Rope3D* rope) {
  auto it = std::find(Ropes.begin(), Ropes.end(), rope);
  if (it != Ropes.end()) Ropes.erase(it);
  if (Ropes.empty())
    if (auto m = Visual ? Visual->sharedMaterial() : nullptr) m->color = m_ObstacleColor;
}
