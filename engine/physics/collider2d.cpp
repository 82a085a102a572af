#include "engine/physics/collider2d.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics2d_world.h"

namespace engine {

int Collider2D::layer() const {
  return gameObject()->layer();
}

void Collider2D::Edited() {
  // Before the collider is attached its layer is not known yet; its first query sees it
  // new anyway.
  if (gameObject()) ++layerEdits_[layer() & 31];
}

void Collider2D::OnEnable() {
  if (registered_) return;
  registered_ = true;
  world().Get<Physics2DWorld>().Add(this);
}

void Collider2D::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  if (auto* scene = world().Find<Physics2DWorld>()) scene->Remove(this);
}

void Collider2D::OnDestroy() {
  OnDisable();
}

}  // namespace engine
