#pragma once
#include "engine/camera/camera.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Keeps its object turned like the camera (labels and sprites that face the player).
class AlignToView : public engine::Component {
 public:
  engine::Ptr<engine::Camera> AlignToCamera;  // none: the scene's main camera

 protected:
  // After the routines, so a camera shaken this frame is followed in the same frame.
  void LateUpdate() override;
};
