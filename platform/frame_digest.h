#pragma once
#include <cstdint>

#include "engine/math/color.h"
#include "platform/look_hash.h"

namespace engine {
class Mesh;
class World;
}  // namespace engine

namespace platform {

struct Light;

// A fingerprint of everything the renderer would put on screen for a world: the main
// camera, every drawn mesh, sprite and line with its transform and materials, and every
// canvas graphic with its rectangle, colour, picture, fill and text. Two frames with the same
// fingerprint look the same, so the second need not be drawn. Particles in flight count as
// motion (`moving`), because their state is not worth hashing.
//
// It reads the same components the renderer's passes read; a field those passes start to
// draw must be added here too, or the screen would lag behind it.
class FrameDigest {
 public:
  struct Result {
    uint64_t hash = 0;
    bool moving = false;  // something changes every frame regardless (particles)
  };
  // `light` and `background` are the renderer's own settings, drawn with every frame.
  Result Of(engine::World& world, const Light& light, engine::Color background);

 private:
  MeshLooks meshes_;
  uint64_t frame_ = 0;
};

}  // namespace platform
