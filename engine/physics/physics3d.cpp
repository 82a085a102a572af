/*
 * Answers ray queries by testing colliders one after another, with no spatial index. Colliders
 * join a per-world list when enabled and leave it when disabled or destroyed. Physics::Raycast
 * walks the current world's list, drops layers outside the mask and asks each remaining shape for
 * its own hit. Shapes read their transform during the query, so a moved collider needs no update
 * call.
 */
#include "engine/physics/physics3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Holds plain pointers it does not own, so a collider must unregister before it dies.
class Colliders3D final : public Service {
 public:
  std::vector<Collider*> all;
};

float MaxAbs(Vec3 v) {
  return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)});
}

}  // namespace

int Collider::layer() const {
  return gameObject()->layer();
}

// The flag keeps a collider from being listed twice.
void Collider::OnEnable() {
  if (registered_) return;
  registered_ = true;
  world().Get<Colliders3D>().all.push_back(this);
}

void Collider::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  // Find, unlike the Get used on enabling, has its result checked for null, so a world without the
  // list is tolerated.
  if (auto* s = world().Find<Colliders3D>()) std::erase(s->all, this);
}

bool BoxCollider::Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                            Vec3& normal) const {
  // Slabs in local space; the ray parameter is the same there (the map is affine), so t
  // stays a world distance.
  Mat4 toLocal = transform()->worldToLocalMatrix();
  Vec3 o = toLocal.MultiplyPoint(origin);
  Vec3 d = toLocal.MultiplyVector(dir);
  Vec3 lo = center - Vec3::Scale(size, {0.5f, 0.5f, 0.5f});
  Vec3 hi = center + Vec3::Scale(size, {0.5f, 0.5f, 0.5f});
  float tNear = 0, tFar = maxDistance;
  int axis = -1;
  float side = 0;
  for (int i = 0; i < 3; ++i) {
    // A ray parallel to this pair of faces never crosses them: it misses unless it already runs
    // between them. This also avoids dividing by almost zero.
    if (std::fabs(d[i]) < 1e-12f) {
      if (o[i] < lo[i] || o[i] > hi[i]) return false;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    float s = -1;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The latest entry over the three axes is the hit. For a unit box at the origin and a ray from
    // z = -5 along +z, t1 is 4.5 and t2 is 5.5, giving distance 4.5 and normal -z.
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      side = s;
    }
    tFar = std::min(tFar, t2);
    if (tNear > tFar) return false;
  }
  distance = tNear;
  if (axis < 0) {  // started inside
    normal = -dir;
    return true;
  }
  Vec3 n{};
  n[axis] = side;
  // Normals map by the inverse transpose.
  normal = toLocal.Transposed().MultiplyVector(n).Normalized();
  return true;
}

bool SphereCollider::Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                               Vec3& normal) const {
  Vec3 c = transform()->TransformPoint(center);
  float r = radius * MaxAbs(transform()->lossyScale());
  Vec3 m = origin - c;
  // cc is the squared distance to the centre minus the squared radius, so zero or less means the
  // origin is inside or on the sphere.
  double b = Vec3::Dot(m, dir), cc = double(Vec3::Dot(m, m)) - double(r) * r;
  if (cc <= 0) {
    distance = 0;
    normal = -dir;
    return true;
  }
  // From outside, a positive b means the ray heads away from the centre.
  if (b > 0) return false;
  double disc = b * b - cc;
  if (disc < 0) return false;
  // The smaller root is the near side. With radius 1 and the centre 5 ahead, b = -5, cc = 24 and
  // disc = 1, so t = 4.
  double t = -b - std::sqrt(disc);
  if (t > maxDistance) return false;
  distance = static_cast<float>(std::max(0.0, t));
  normal = (origin + dir * distance - c).Normalized();
  return true;
}

bool PlaneCollider::Intersect(Vec3 origin, Vec3 dir, float maxDistance, float& distance,
                              Vec3& outNormal) const {
  Vec3 n = transform()->TransformDirection(normal).Normalized();
  float denom = Vec3::Dot(n, dir);
  if (n == Vec3{} || std::fabs(denom) < 1e-6f) return false;
  float t = Vec3::Dot(transform()->position() - origin, n) / denom;
  if (t < 0 || t > maxDistance) return false;
  distance = t;
  outNormal = denom < 0 ? n : -n;
  return true;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& out, float maxDistance, int layerMask) {
  out = {};
  Vec3 dir = ray.direction.Normalized();
  auto* s = World::Current().Find<Colliders3D>();
  // Written as a negation so that a NaN distance is rejected too.
  if (!s || dir == Vec3{} || !(maxDistance >= 0)) return false;
  for (Collider* c : s->all) {
    if (!((static_cast<uint32_t>(layerMask) >> static_cast<uint32_t>(c->layer())) & 1u)) continue;
    // The best hit so far shortens the search for later colliders; on an exact tie the one
    // registered first stays.
    float limit = out.collider ? out.distance : maxDistance;
    float t = 0;
    Vec3 n;
    if (!c->Intersect(ray.origin, dir, limit, t, n)) continue;
    if (out.collider && t >= out.distance) continue;
    out = {c, ray.origin + dir * t, n, t};
  }
  return out.collider != nullptr;
}

}  // namespace engine
