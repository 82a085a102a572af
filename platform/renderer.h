#pragma once
#include "platform/gl.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/color.h"
#include "engine/math/mat4.h"
#include "engine/math/vec.h"
#include "platform/edge_pass.h"
#include "platform/mesh_cache.h"
#include "platform/quad_batch.h"
#include "platform/text_cache.h"
#include "platform/texture_cache.h"
#include "platform/view_fit.h"

namespace engine {
class Button;
class Renderer;
class Camera;
class Graphic;
class Image;
class Material;
class Text;
class World;
}  // namespace engine

namespace platform {

class FrameTarget;

// The one directional light, with the ambient and specular terms of the shading.
struct Light {
  engine::Vec3 direction{0.3f, 0.5f, -0.8f};  // the way the light travels
  engine::Color color = engine::Color::White();
  float intensity = 1;
  // Low enough that a light surface under the full light keeps its own colour.
  engine::Color ambient{0.24f, 0.25f, 0.29f, 1};
  float specular = 0.35f;
  float shininess = 60;
};

struct DrawStats {
  int meshDraws = 0;
  int batchDraws = 0;
  int graphics = 0;
  int triangles = 0;  // meshes and batches together
  int edgeLines = 0;  // lines of the edge pass
};

// Draws what the engine holds, nothing game-specific: the main camera's view of every
// active mesh, sprite, line and particle renderer, then every canvas graphic on top in
// drawing order. Needs a current OpenGL 3.3 core context for its whole life.
class Renderer {
 public:
  Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;
  ~Renderer();

  bool ok() const;

  Light light;
  engine::Color background{0.1f, 0.11f, 0.14f, 1};
  // Smooths the scene's edges with the edge pass when the target has one sample a pixel.
  bool edgeSmoothing = true;
  // Shifts the whole picture by this many pixels (a sub-pixel offset: supersampled
  // reference pictures average frames drawn at several).
  engine::Vec2 jitter{0, 0};

  // Draws into `target` (bound) inside `view`; the rest of the target (the letter-box
  // bars) is cleared black. realDt blends button tints.
  void Draw(engine::World& world, PixelRect view, FrameTarget& target, float realDt);
  // One line of text in the top-left corner of the view (the frame-time overlay).
  void DrawOverlay(const std::string& text, PixelRect view);

  MeshCache& meshes() { return meshes_; }
  // A button's tint was still fading in the last frame drawn.
  bool tintsMoving() const { return tintsMoving_; }
  const DrawStats& stats() const { return stats_; }

 private:
  struct Item;
  void DrawScene(engine::World& world, PixelRect view, FrameTarget& target);
  engine::Mat4 Jittered(const engine::Mat4& projection, PixelRect view) const;
  void SmoothEdges(FrameTarget& target, const engine::Mat4& viewProj, PixelRect view);
  // The enabled renderers and buttons on active objects, in creation order; rebuilt when
  // the hierarchy changes.
  void RefreshLists(engine::World& world);
  void DrawMeshItem(const Item& item, const engine::Mat4& viewProj, engine::Vec3 cameraPos);
  void DrawBatchedItem(const Item& item, const engine::Camera& camera);
  void DrawCanvas(engine::World& world, PixelRect view, float realDt);
  void DrawImage(const engine::Image& image, engine::Color color);
  void DrawText(const engine::Text& text, engine::Color color);
  void UseBlend(bool on);

  // The mesh shader lit per pixel or per vertex, with or without a picture (sampling a
  // blank one would cost a CPU renderer a texture fetch per pixel).
  struct MeshProgram {
    bool tried = false;  // built, or found not to build
    GLuint id = 0;
    GLint model, viewProj, normalMat, color, emission, toLight, lightColor, ambient, specular,
        shininess, cameraPos, tex;
  };
  static MeshProgram LoadMeshProgram(bool perVertex, bool textured);
  const MeshProgram& Program(bool perVertex, bool textured);
  MeshProgram programs_[2][2];  // [per vertex][textured]
  MeshCache meshes_;
  TextureCache textures_;
  TextCache texts_;
  QuadBatch batch_;
  EdgePass edges_;
  bool smoothUi_ = false;  // the canvas's images smooth their outlines this frame
  std::unordered_map<const engine::Button*, engine::Color> tints_;
  uint64_t listsEpoch_ = 0;
  const engine::World* listsWorld_ = nullptr;
  std::vector<engine::Renderer*> drawn_;
  std::vector<engine::Button*> buttons_;
  int64_t frame_ = 0;
  bool tintsMoving_ = false;
  DrawStats stats_;
};

}  // namespace platform
