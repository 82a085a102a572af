#include "engine/camera/camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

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
  if (!orthographic) return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
  float h = orthographicSize, w = h * aspect();
  return Mat4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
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
  float w = clip.w != 0 ? clip.w : 1e-20f;
  return {(clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 p) const {
  const Device& d = world().device();
  Vec3 v = WorldToViewportPoint(p);
  return {v.x * d.screenWidth, v.y * d.screenHeight, v.z};
}

}  // namespace engine
