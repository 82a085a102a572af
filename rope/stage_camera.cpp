/*
 * Swaps the main camera's position and field of view for the board's on enable and restores them
 * on disable; applied_ keeps a repeated enable from saving the board's own framing.
 */
#include "rope/stage_camera.h"

#include "engine/camera/camera.h"
#include "engine/core/transform.h"

void StageCamera::OnEnable() {
  engine::Camera* cam = engine::Camera::Main();
  if (!cam || applied_) return;
  savedPosition_ = cam->transform()->position();
  savedFieldOfView_ = cam->fieldOfView;
  cam->transform()->SetPosition({Center.x, Center.y, Height});
  cam->fieldOfView = FieldOfView;
  applied_ = true;
}

void StageCamera::OnDisable() {
  if (!applied_) return;
  applied_ = false;
  if (engine::Camera* cam = engine::Camera::Main()) {
    cam->transform()->SetPosition(savedPosition_);
    cam->fieldOfView = savedFieldOfView_;
  }
}
