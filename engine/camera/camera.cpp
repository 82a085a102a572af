/*
 * Keeps a per-world list of awoken cameras and converts between world, viewport and pixel
 * coordinates. Awake and OnDestroy maintain the list, and Main picks from it by state and tag. The
 * conversions go through viewMatrix and projectionMatrix, so the insets and fitAspect that shape
 * the projection also affect picking rays and projected points.
 */
#include "engine/camera/camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/math/mathf.h"

namespace engine {
namespace {

// Every camera of a world in creation order.
class CameraList final : public Service {
 public:
  std::vector<Camera*> cameras;
};

}  // namespace

void Camera::Awake() {
  listed_ = true;
  world().Get<CameraList>().cameras.push_back(this);
}

void Camera::OnDestroy() {
  if (!listed_) return;
  listed_ = false;
  if (auto* l = world().Find<CameraList>()) std::erase(l->cameras, this);
}

Camera* Camera::Main() {
  if (!World::HasCurrent()) return nullptr;
  auto* l = World::Current().Find<CameraList>();
  if (!l) return nullptr;
  Camera* first = nullptr;
  for (Camera* c : l->cameras) {
    if (!c->isActiveAndEnabled()) continue;
    if (c->gameObject()->tag() == "MainCamera") return c;
    // Kept only as the fallback: a tagged camera later in the list still wins.
    if (!first) first = c;
  }
  return first;
}

float Camera::aspect() const {
  const Device& d = world().device();
  return d.screenHeight > 0 ? static_cast<float>(d.screenWidth) / d.screenHeight : 1.0f;
}

Mat4 Camera::viewMatrix() const {
  const Transform* t = transform();
  return (Mat4::Translate(t->position()) * Mat4::Rotate(t->rotation())).Inverse();
}

Mat4 Camera::projectionMatrix() const {
  const float bottom = std::clamp(bottomInset, 0.0f, 0.9f);
  // Bottom is settled first and top gets what is left of 0.9: insets 0.6 and 0.5 become 0.6 and
  // 0.3, so framed stays near 0.1 and the division below is not by zero.
  const float top = std::clamp(topInset, 0.0f, 0.9f - bottom);
  const float framed = 1 - bottom - top;
  // The framed part of the screen is wider for its height than the whole.
  const float framedAspect = aspect() / framed;
  // With fitAspect 0.5625 and framedAspect 0.45, widen is 1.25; a size of 5 then gives h 6.25 and
  // w 2.8125, the same half-width as 5 * 0.5625.
  const float widen = fitAspect > framedAspect ? fitAspect / framedAspect : 1;
  const float h = orthographicSize * widen, w = h * framedAspect;
  // The tangent of the half angle is scaled, not the angle, because the view's extent grows with
  // the tangent.
  const float fov = widen == 1
                        ? fieldOfView
                        : 2 * std::atan(std::tan(fieldOfView * kDeg2Rad * 0.5f) * widen) * kRad2Deg;
  Mat4 p = orthographic ? Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane)
                        : Mat4::Perspective(fov, framedAspect, nearClipPlane, farClipPlane);
  if (framed == 1) return p;
  // Clip-space y from -1..1 onto the framed part, -1 + 2 bottom .. 1 - 2 top:
  // y' = y framed + (bottom - top) w.
  for (int c = 0; c < 4; ++c) p.at(1, c) = p.at(1, c) * framed + p.at(3, c) * (bottom - top);
  return p;
}

Ray Camera::ViewportPointToRay(Vec2 v) const {
  Mat4 inv = (projectionMatrix() * viewMatrix()).Inverse();
  float x = v.x * 2 - 1, y = v.y * 2 - 1;
  Vec3 nearP = inv.MultiplyPoint({x, y, -1});
  Vec3 farP = inv.MultiplyPoint({x, y, 1});
  return {nearP, (farP - nearP).Normalized()};
}

Ray Camera::ScreenPointToRay(Vec2 pixel) const {
  const Device& d = world().device();
  return ViewportPointToRay(
      {pixel.x / std::max(1, d.screenWidth), pixel.y / std::max(1, d.screenHeight)});
}

Vec3 Camera::WorldToViewportPoint(Vec3 p) const {
  Vec3 view = viewMatrix().MultiplyPoint(p);
  Vec4 clip = projectionMatrix() * Vec4{view.x, view.y, view.z, 1};
  // A point in the camera's own plane has clip.w 0 in perspective; the tiny divisor keeps 0 / 0
  // from giving NaN.
  float w = clip.w != 0 ? clip.w : 1e-20f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
  const Device& d = world().device();
  Vec3 v = WorldToViewportPoint(p);
  return {v.x * d.screenWidth, v.y * d.screenHeight, v.z};
}

}  // namespace engine
