/*
 * Feeds what the world shows into one hash in a fixed order: light and background, the main
 * camera, buttons and enabled renderers object by object, then the canvas graphics in draw order.
 */
#include "platform/frame_digest.h"

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/draw_list.h"
#include "platform/renderer.h"

namespace platform {

FrameDigest::Result FrameDigest::Of(engine::World& world, const Light& light,
                                    engine::Color background) {
  Result out;
  Hasher h;
  h.Value(light);
  h.Value(background);
  if (const engine::Camera* cam = engine::Camera::Main()) {
    h.Value(cam);
    h.Value(cam->viewMatrix());
    h.Value(cam->projectionMatrix());
    h.Value(cam->clearFlags);
  }

  for (engine::GameObject* obj : world.AllObjects()) {
    if (!obj->activeInHierarchy()) continue;
    for (const auto& comp : obj->components()) {
      if (auto* b = comp->As<engine::Button>()) {
        h.Value(b);
        h.Value(b->TintColor());
        continue;
      }
      auto* r = comp->As<engine::Renderer>();
      if (!r || !r->enabled()) continue;
      // Also raises `out.moving` where needed; `meshes_` outlives the call, so keep one
      // FrameDigest from frame to frame.
      HashRenderer(h, *r, meshes_, &out.moving);
    }
  }

  for (engine::Graphic* g : engine::GraphicsInDrawOrder(world)) HashGraphic(h, *g);

  // Meshes not seen for a while are forgotten.
  if (++frame_ % 600 == 0) meshes_.Collect();
  out.hash = h.hash();
  return out;
}

}  // namespace platform
