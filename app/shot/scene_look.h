#pragma once

namespace engine {
class World;
}
namespace platform {
class Renderer;
}

namespace app {

// Hands the scene's own light (the "Directional Light" object's direction, colour and
// intensity) to the renderer, which knows nothing of game components.
void ApplySceneLook(engine::World& world, platform::Renderer& renderer);

}  // namespace app
