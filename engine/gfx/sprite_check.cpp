/*
 * Searches a built object's tree for sprite renderers that have no sprite, logging and counting
 * each one.
 */
#include "engine/gfx/sprite_check.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Climbs from the object to its root, putting each parent's name in front, so a nested object
// reads like "Root/Panel/Glow".
std::string PathOf(const GameObject& o) {
  std::string path = o.name();
  for (const GameObject* p = o.parentObject(); p; p = p->parentObject())
    path = p->name() + "/" + path;
  return path;
}

}  // namespace

int LogSpritesWithoutPicture(const GameObject& root, std::string_view builder) {
  int missing = 0;
  for (const SpriteRenderer* sr : root.GetComponentsInChildren<SpriteRenderer>(true)) {
    if (sr->sprite) continue;
    ++missing;
    Log::Error(std::string(builder) + ": sprite renderer on '" + PathOf(*sr->gameObject()) +
               "' has no picture and will not be drawn");
  }
  return missing;
}

}  // namespace engine
