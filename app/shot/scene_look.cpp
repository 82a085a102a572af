/*
 * Copies direction, colour and intensity from the first active object with a SceneLight to the
 * renderer; if there is none, the renderer's light stays unchanged.
 */
#include "app/shot/scene_look.h"

#include "app/scene/scene_light.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "platform/renderer.h"

namespace app {

void ApplySceneLook(engine::World& world, platform::Renderer& renderer) {
  for (engine::GameObject* o : world.AllObjects()) {
    const SceneLight* l = o->GetComponent<SceneLight>();
    if (!l || !o->activeInHierarchy()) continue;
    renderer.light.direction = o->transform()->forward();
    renderer.light.color = l->color;
    renderer.light.intensity = l->intensity;
    return;
  }
}

}  // namespace app
