#pragma once
#include "engine/core/component.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "engine/physics/physics3d.h"

namespace engine {

// What a camera clears before drawing. Depth: the colour left from the last frame stays,
// for a view that opaque surfaces always cover completely.
enum class CameraClearFlags { SolidColor, Depth };

// A view of the scene. It looks down its own -z with +y up: a camera at (0, 0, 10) with
// identity rotation looks toward the board at z = 0. The aspect ratio is the device
// screen's width / height. Screen points are pixels with the origin bottom-left; viewport
// points run 0..1 across the screen.
class Camera : public Component {
 public:
  bool orthographic = false;
  float fieldOfView = 60;      // vertical, degrees (perspective)
  float orthographicSize = 5;  // half the view's height in world units (orthographic)
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // The share of the screen's height along its bottom edge that the view is framed above (a
  // banner covers it): what the camera shows on the whole screen without it fits in the rest,
  // at the same vertical angle, and the scene goes on beneath the band. 0 to 0.9.
  float bottomInset = 0;
  // The same along the top edge (a HUD covers it); the two together leave at least a tenth.
  float topInset = 0;
  // When above 0: on a screen part narrower than this width / height, the view widens its
  // vertical angle (or size) until it is as wide as it would be at this aspect, so a framing
  // made for it is never cut at the sides of a tall phone.
  float fitAspect = 0;

  // The first enabled camera tagged "MainCamera", else the first enabled camera, else null.
  static Camera* Main();

  float aspect() const;
  // World to camera space (the camera's rotation and position only, no scale).
  Mat4 viewMatrix() const;
  // Camera space to OpenGL clip space.
  Mat4 projectionMatrix() const;

  // The ray from the near plane through the pixel, direction normalised.
  Ray ScreenPointToRay(Vec2 pixel) const;
  Ray ViewportPointToRay(Vec2 viewport) const;
  // x, y in pixels; z = the point's distance in front of the camera along its view axis.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  bool listed_ = false;
};

}  // namespace engine
