#pragma once
// Internal to the renderer's passes.
#include <cstddef>

#include "platform/renderer.h"

namespace engine {
class Component;
}

namespace platform {

// One thing a frame draws: a sub-mesh, a sprite, a line, a particle system's particles or a
// canvas graphic. Items are gathered once a frame, in drawing order, and may be drawn in
// several parts of the view.
struct Renderer::Item {
  enum class Kind { Mesh, Sprite, Particles, Line, Canvas };
  Kind kind = Kind::Mesh;
  int queue = 2000;
  bool transparent = false;
  int sortingOrder = 0;
  float distance = 0;                     // from the camera, for back-to-front transparent drawing
  size_t order = 0;                       // creation order, keeps opaque drawing stable
  engine::Component* renderer = nullptr;  // or the graphic
  const engine::Material* material = nullptr;
  const GpuMesh* mesh = nullptr;
  int subMesh = 0;
  engine::Mat4 model;
  engine::Color tint;  // canvas graphics: the colour drawn with, button tint and all
  // Everything but meshes: their triangles, runs of recording_.
  size_t firstRun = 0, runCount = 0;
  // Opaque meshes: their lines in the edge pass.
  EdgePass::Range lines;
  // For the kept layer: who, how it looks, where it may touch.
  uint64_t key = 0, look = 0;
  PixelBox box;

  bool batched() const { return kind != Kind::Mesh; }
};

}  // namespace platform
