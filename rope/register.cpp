/*
 * Connects the engine's resource loading and the ribbon's pin lookup to this layer through two
 * callbacks, so neither caller needs to know Pin or the board format.
 */
#include "rope/register.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"
#include "render/rope_end.h"
#include "rope/board_builder.h"
#include "rope/pin.h"

void RegisterRope() {
  engine::Resources::Register<engine::Prefab>("Stage/", [](const std::string& path) {
    std::string fault;
    auto prefab = board::LoadStagePrefab(path, &fault);
    if (!prefab) {
      engine::Log::Error(fault);
      return std::shared_ptr<engine::Prefab>();
    }
    return std::const_pointer_cast<engine::Prefab>(prefab);
  });
  RopeEnd::FindPin = [](engine::GameObject* parent, float& radius) -> engine::Component* {
    Pin* pin = parent ? parent->GetComponent<Pin>() : nullptr;
    // Written only when a Pin is found; otherwise the caller's radius stays and null is returned.
    if (pin) radius = pin->Radius();
    return pin;
  };
}
