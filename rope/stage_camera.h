#pragma once
#include "engine/core/component.h"
#include "engine/math/vec.h"

// A board's own framing: while the board is active the game camera looks down at `Center`
// from `Height` with a vertical field of view of `FieldOfView`; when the board goes (it is
// deactivated before the next one is built) the camera returns to where it was. Boards
// without one leave the scene's framing alone.
class StageCamera : public engine::Component {
 public:
  engine::Vec2 Center;
  float Height = 10;
  float FieldOfView = 40;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool applied_ = false;
  engine::Vec3 savedPosition_;
  float savedFieldOfView_ = 0;
};
