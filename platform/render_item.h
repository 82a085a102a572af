#pragma once
// Internal to the renderer's passes.
#include <cstddef>

#include "platform/renderer.h"

namespace engine {
class Component;
}

namespace platform {

struct Renderer::Item {
  enum class Kind { Mesh, Sprite, Particles, Line };
  Kind kind = Kind::Mesh;
  int queue = 2000;
  bool transparent = false;
  int sortingOrder = 0;
  float distance = 0;  // from the camera, for back-to-front transparent drawing
  size_t order = 0;    // creation order, keeps opaque drawing stable
  engine::Component* renderer = nullptr;
  const engine::Material* material = nullptr;
  const GpuMesh* mesh = nullptr;
  int subMesh = 0;
  engine::Mat4 model;
};

}  // namespace platform
