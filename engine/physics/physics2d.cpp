/*
 * Forwards static query calls to the Physics2DWorld of the current world. Single-result casts lend
 * it one local slot, the NonAlloc calls pass on the caller's buffer, and the All calls copy the
 * list it keeps. No state is held here, so results depend on which world is current when the call
 * runs.
 */
#include "engine/physics/physics2d.h"

#include "engine/physics/physics2d_world.h"

namespace engine {
namespace {
Physics2DWorld& Scene() {
  return World::Current().Get<Physics2DWorld>();
}

// Copies because the span views the scene's own hit buffer, which the next cast clears.
std::vector<RaycastHit2D> ToVector(std::span<const RaycastHit2D> hits) {
  return {hits.begin(), hits.end()};
}
}  // namespace

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
  RaycastHit2D hit;
  // With nothing hit, the slot keeps its defaults and the result tests false.
  Scene().Raycast(origin, direction, distance, layerMask, {&hit, 1});
  return hit;
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vec2 origin, Vec2 direction, float distance,
                                                int layerMask) {
  return ToVector(Scene().RaycastAll(origin, direction, distance, layerMask));
}

int Physics2D::RaycastNonAlloc(Vec2 origin, Vec2 direction, float distance,
                               std::span<RaycastHit2D> results, int layerMask) {
  // An empty span still runs the whole cast, but the return value is then 0.
  return Scene().Raycast(origin, direction, distance, layerMask, results);
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   int layerMask) {
  RaycastHit2D hit;
  Scene().CircleCast(origin, radius, direction, distance, layerMask, {&hit, 1});
  return hit;
}

std::vector<RaycastHit2D> Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction,
                                                   float distance, int layerMask) {
  return ToVector(Scene().CircleCastAll(origin, radius, direction, distance, layerMask));
}

int Physics2D::CircleCastNonAlloc(Vec2 origin, float radius, Vec2 direction, float distance,
                                  std::span<RaycastHit2D> results, int layerMask,
                                  const Collider2D* ignore) {
  return Scene().CircleCast(origin, radius, direction, distance, layerMask, results, ignore);
}

uint64_t Physics2D::LayersVersion(int layerMask) {
  // Pending collider changes are brought in first, then the counters of the mask's layers are
  // summed, so compare only numbers obtained with the same mask.
  return Scene().LayersVersion(layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
  // Radius 0 leaves just the small tolerance used for edges.
  return Scene().OverlapCircle(point, 0, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, int layerMask) {
  return Scene().OverlapCircle(point, radius, layerMask);
}

}  // namespace engine
