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
#include "platform/layer_plan.h"
#include "platform/look_hash.h"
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
  int triangles = 0;  // of the whole frame, meshes and batches together, however drawn
  int edgeLines = 0;  // lines of the edge pass
  // How the frame was drawn: whole, the kept layer anew (then the changed parts), or only
  // the changed parts over the kept layer; and how many of the view's pixels were drawn
  // anew (the kept layer's whole view counted once).
  enum class Way { Whole, Bake, Parts } way = Way::Whole;
  int64_t pixelsDrawn = 0;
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
  // Draws only what changed since the last frames over a kept picture of the rest (the
  // picture comes out the same); off, every frame is drawn whole.
  bool keepLayer = true;
  // Shifts the whole picture by this many pixels (a sub-pixel offset: supersampled
  // reference pictures average frames drawn at several).
  engine::Vec2 jitter{0, 0};

  // Draws into `target` (bound) inside `view`; the rest of the target (the letter-box
  // bars) is cleared black. realDt blends button tints.
  void Draw(engine::World& world, PixelRect view, FrameTarget& target, float realDt);
  // Copies the finished picture in `target` into the window's framebuffer.
  void Present(FrameTarget& target);
  // One line of text in the top-left corner of the view (the frame-time overlay).
  void DrawOverlay(const std::string& text, PixelRect view);

  MeshCache& meshes() { return meshes_; }
  TextCache& texts() { return texts_; }
  // A button's tint was still fading in the last frame drawn.
  bool tintsMoving() const { return tintsMoving_; }
  const DrawStats& stats() const { return stats_; }

 private:
  struct Item;
  // Where the edge smoothing reads the picture from, in a part of the view.
  enum class EdgeCopy { Whole, Keep, Part };
  engine::Mat4 Jittered(const engine::Mat4& projection, PixelRect view) const;
  // Gathers the frame's items in drawing order: the scene's (sorted), then the canvas's.
  void GatherScene(engine::World& world, PixelRect view, FrameTarget& target);
  void GatherCanvas(engine::World& world, PixelRect view, float realDt);
  // Who each item is, how it looks and where it may touch, for the kept layer.
  void Describe(Item& item, PixelRect view);
  // A hash of what every item is drawn with.
  uint64_t Setting(PixelRect view, const FrameTarget& target) const;
  // A part of the view and what is drawn in it: the items `only` marks, or those that touch
  // it (all of them when it is the whole view), in order; the edges are smoothed after
  // items[split - 1], the last opaque mesh.
  struct Region {
    PixelRect clip;
    std::vector<uint32_t> items;
    size_t split = 0;
    std::vector<EdgePass::Range> lines;
  };
  Region RegionOf(PixelRect clip, const std::vector<uint8_t>* only) const;
  // Draws each region inside its clip (cleared first with `clear`).
  void DrawRegions(const std::vector<Region>& regions, FrameTarget& target, EdgeCopy edgeCopy,
                   bool clear);
  void DrawRun(const Region& region, size_t from, size_t to);
  // The enabled renderers and buttons on active objects, in creation order; rebuilt when
  // the hierarchy changes.
  void RefreshLists(engine::World& world);
  void DrawMeshItem(const Item& item);
  void EmitBatchedItem(const Item& item, const engine::Camera& camera);
  void EmitImage(const engine::Image& image, engine::Color color);
  void EmitText(const engine::Text& text, engine::Color color);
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
  BatchRecording recording_;  // the frame's batched triangles
  EdgePass edges_;
  MeshLooks looks_;
  LayerPlan plan_;
  std::vector<Item> items_;  // the frame's, in drawing order
  std::vector<Piece> pieces_;
  // The frame's camera: drawn with, and part of what the kept layer was drawn with.
  bool hasCamera_ = false;
  PixelRect viewRect_;
  engine::Mat4 canvasProj_;
  engine::Mat4 viewProj_;
  engine::Vec3 cameraPos_;
  bool keepColour_ = false;  // the camera clears depth only
  bool smoothEdges_ = false;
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
