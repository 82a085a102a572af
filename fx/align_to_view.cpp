/*
 * Copies the camera's world rotation every LateUpdate, keeping the main camera once it has been
 * looked up.
 */
#include "fx/align_to_view.h"

#include "engine/core/transform.h"

void AlignToView::LateUpdate() {
  if (!AlignToCamera) AlignToCamera = engine::Camera::Main();
  if (engine::Camera* cam = AlignToCamera) transform()->SetRotation(cam->transform()->rotation());
}
