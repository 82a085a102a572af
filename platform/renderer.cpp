#include "platform/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/renderer.h"
#include "engine/log/launch_trace.h"
#include "engine/ui/graphic.h"
#include "platform/frame_target.h"
#include "platform/mesh_shader.h"
#include "platform/render_item.h"

namespace platform {

Renderer::MeshProgram Renderer::LoadMeshProgram(bool perVertex, bool textured) {
  MeshProgram p;
  p.tried = true;
  p.id = BuildMeshProgram(perVertex, textured);
  if (!p.id) return p;
  auto loc = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.model = loc("uModel");
  p.viewProj = loc("uViewProj");
  p.normalMat = loc("uNormalMat");
  p.color = loc("uColor");
  p.emission = loc("uEmission");
  p.toLight = loc("uToLight");
  p.lightColor = loc("uLightColor");
  p.ambient = loc("uAmbient");
  p.specular = loc("uSpecular");
  p.shininess = loc("uShininess");
  p.cameraPos = loc("uCameraPos");
  p.tex = loc("uTex");
  return p;
}

Renderer::Renderer() {
  // One variant now, so a shader that does not build is known at once; the others are
  // built when a material first asks for them (each costs start-up time).
  Program(false, false);
}

const Renderer::MeshProgram& Renderer::Program(bool perVertex, bool textured) {
  MeshProgram& p = programs_[perVertex][textured];
  if (!p.tried) p = LoadMeshProgram(perVertex, textured);
  return p;
}

Renderer::~Renderer() {
  for (auto& row : programs_)
    for (MeshProgram& p : row)
      if (p.id) glDeleteProgram(p.id);
}

bool Renderer::ok() const {
  return programs_[0][0].id && batch_.ok() && edges_.ok();
}

engine::Mat4 Renderer::Jittered(const engine::Mat4& projection, PixelRect view) const {
  if (jitter == engine::Vec2{}) return projection;
  // A shift in clip space, scaled by w so it is the same number of pixels at any depth.
  engine::Mat4 shift;
  shift.at(0, 3) = 2.0f * jitter.x / static_cast<float>(std::max(view.width, 1));
  shift.at(1, 3) = 2.0f * jitter.y / static_cast<float>(std::max(view.height, 1));
  return shift * projection;
}

void Renderer::UseBlend(bool on) {
  if (on) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  } else {
    glDisable(GL_BLEND);
  }
}

namespace {

PixelBox BoxOf(PixelRect r) {
  return {r.x, r.y, r.x + r.width, r.y + r.height};
}
PixelRect RectOf(PixelBox b) {
  return {b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0};
}

// The pixels that points given in clip space by `toClip` may touch; the whole view when one
// lies behind the eye.
class Bounds {
 public:
  Bounds(const engine::Mat4& toClip, PixelRect view) : toClip_(toClip), view_(view) {}
  void Add(engine::Vec3 p) {
    const float x =
        toClip_.at(0, 0) * p.x + toClip_.at(0, 1) * p.y + toClip_.at(0, 2) * p.z + toClip_.at(0, 3);
    const float y =
        toClip_.at(1, 0) * p.x + toClip_.at(1, 1) * p.y + toClip_.at(1, 2) * p.z + toClip_.at(1, 3);
    const float w =
        toClip_.at(3, 0) * p.x + toClip_.at(3, 1) * p.y + toClip_.at(3, 2) * p.z + toClip_.at(3, 3);
    if (!(w > 1e-6f)) {
      everywhere_ = true;
      return;
    }
    const float px = (x / w * 0.5f + 0.5f) * static_cast<float>(view_.width);
    const float py = (y / w * 0.5f + 0.5f) * static_cast<float>(view_.height);
    minX_ = std::min(minX_, px), maxX_ = std::max(maxX_, px);
    minY_ = std::min(minY_, py), maxY_ = std::max(maxY_, py);
  }
  PixelBox box() const {
    const PixelBox view = BoxOf(view_);
    if (everywhere_) return view;
    if (minX_ > maxX_) return {};
    // A pixel is drawn when its centre is covered; one more on each side for the edge
    // lines and rounding.
    auto lo = [](float v, int at) {
      return static_cast<int>(std::max(std::floor(v), -1e6f)) + at - 1;
    };
    auto hi = [](float v, int at) {
      return static_cast<int>(std::min(std::ceil(v), 1e6f)) + at + 1;
    };
    return PixelBox{lo(minX_, view_.x), lo(minY_, view_.y), hi(maxX_, view_.x), hi(maxY_, view_.y)}
        .Clipped(view);
  }

 private:
  engine::Mat4 toClip_;
  PixelRect view_;
  bool everywhere_ = false;
  float minX_ = 1e30f, maxX_ = -1e30f, minY_ = 1e30f, maxY_ = -1e30f;
};

}  // namespace

void Renderer::Describe(Item& it, PixelRect view) {
  Hasher key, look;
  key.Value(it.renderer);
  key.Value(it.kind);
  key.Value(it.subMesh);
  it.key = key.hash();
  if (it.kind == Item::Kind::Canvas) {
    HashGraphic(look, *static_cast<engine::Graphic*>(it.renderer));
    look.Value(it.tint);
  } else {
    HashRenderer(look, *static_cast<engine::Renderer*>(it.renderer), looks_, nullptr);
    look.Value(it.subMesh);
  }
  if (it.kind == Item::Kind::Mesh) {
    auto* filter = it.renderer->gameObject()->GetComponent<engine::MeshFilter>();
    const MeshLooks::Look& m = looks_.Of(filter->sharedMesh);
    Bounds b(viewProj_ * it.model, view);
    for (int c = 0; c < 8; ++c)
      b.Add({c & 1 ? m.max.x : m.min.x, c & 2 ? m.max.y : m.min.y, c & 4 ? m.max.z : m.min.z});
    it.box = b.box();
  } else {
    Bounds b(it.kind == Item::Kind::Canvas ? canvasProj_ : viewProj_, view);
    for (size_t r = it.firstRun; r < it.firstRun + it.runCount; ++r) {
      const BatchRecording::Run& run = recording_.runs[r];
      look.Value(run.texture);
      look.Bytes(recording_.vertices.data() + run.first, run.count * sizeof(BatchVertex));
      for (uint32_t v = run.first; v < run.first + run.count; ++v) {
        const BatchVertex& bv = recording_.vertices[v];
        b.Add({bv.x, bv.y, bv.z});
      }
    }
    it.box = b.box();
  }
  it.look = look.hash();
}

uint64_t Renderer::Setting(PixelRect view, const FrameTarget& target) const {
  Hasher h;
  h.Value(&target);
  h.Value(target.generation());
  h.Value(target.width());
  h.Value(target.height());
  h.Value(view);
  h.Value(light);
  h.Value(background);
  h.Value(edgeSmoothing);
  h.Value(smoothUi_);
  h.Value(hasCamera_);
  h.Value(viewProj_);
  h.Value(cameraPos_);
  h.Value(keepColour_);
  h.Value(canvasProj_);
  return h.hash();
}

void Renderer::Draw(engine::World& world, PixelRect view, FrameTarget& target, float realDt) {
  const int fbWidth = target.width(), fbHeight = target.height();
  smoothUi_ = edgeSmoothing && target.samples() == 0;
  ++frame_;
  stats_ = DrawStats{};
  batch_.ResetStats();
  viewRect_ = view;
  items_.clear();
  recording_.Clear();
  const bool first = frame_ == 1;
  GatherScene(world, view, target);
  if (first) engine::LaunchTrace::Mark("draw: scene gathered");
  GatherCanvas(world, view, realDt);
  if (first) engine::LaunchTrace::Mark("draw: canvas gathered");
  for (const Item& it : items_)
    if (it.kind == Item::Kind::Mesh)
      stats_.triangles += it.mesh->subMeshes[static_cast<size_t>(it.subMesh)].count / 3;
  stats_.triangles += static_cast<int>(recording_.vertices.size() / 3);

  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);
  glDepthMask(GL_TRUE);
  auto whole = [&](const std::vector<uint8_t>* only, EdgeCopy edgeCopy) {
    // Each clear touches every pixel of the frame: the bars are cleared only when there
    // are bars, and the view's colour and depth go in one clear.
    const bool bars = view.x > 0 || view.y > 0 || view.width < fbWidth || view.height < fbHeight;
    if (bars) {
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glViewport(view.x, view.y, view.width, view.height);
    glClearColor(background.r, background.g, background.b, 1);
    // A scissored clear is a slow path on a CPU renderer: the scissor only when it cuts.
    if (bars) {
      glEnable(GL_SCISSOR_TEST);
      glScissor(view.x, view.y, view.width, view.height);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glDepthMask(GL_TRUE);
    glClear(keepColour_ ? GL_DEPTH_BUFFER_BIT : GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawRegions({RegionOf(view, only)}, target, edgeCopy, false);
    stats_.pixelsDrawn += int64_t{view.width} * view.height;
  };

  const bool keep = keepLayer && target.samples() == 0;
  if (!keep) {
    plan_.Forget();
    whole(nullptr, EdgeCopy::Whole);
  } else {
    pieces_.clear();
    for (Item& it : items_) {
      Describe(it, view);
      pieces_.push_back({it.key, it.look, it.box});
    }
    const LayerPlan::Frame f = plan_.Next(pieces_, Setting(view, target), BoxOf(view));
    glViewport(view.x, view.y, view.width, view.height);
    if (f.full) {
      whole(nullptr, EdgeCopy::Whole);
    } else {
      if (f.bake) {
        stats_.way = DrawStats::Way::Bake;
        whole(&f.kept, EdgeCopy::Keep);
        target.CopyColour(FrameTarget::Copy::Kept);
      } else {
        stats_.way = DrawStats::Way::Parts;
        for (const PixelBox& b : f.restore) target.CopyBack(FrameTarget::Copy::Kept, b);
      }
      glClearColor(background.r, background.g, background.b, 1);
      std::vector<Region> regions;
      for (const PixelBox& b : f.redraw) {
        regions.push_back(RegionOf(RectOf(b), nullptr));
        stats_.pixelsDrawn += b.area();
      }
      DrawRegions(regions, target, EdgeCopy::Part, true);
    }
  }
  stats_.batchDraws = batch_.drawCalls();
  if (first) engine::LaunchTrace::Mark("draw: done");

  meshes_.Collect(frame_);
  edges_.Collect(frame_);
  texts_.Collect(frame_);
  if (frame_ % 600 == 0) looks_.Collect();
  glDisable(GL_SCISSOR_TEST);
}

void Renderer::Present(FrameTarget& target) {
  // The first frame is copied with the canvas's program, already built: on Mesa's software
  // renderer a program's first draw builds its vertex and set-up code, milliseconds the
  // first frame would wait for. The target's own copying shader is cheaper for every pixel
  // afterwards (a plain fetch), so later frames use it; it is built on the second frame.
  const GLuint picture = frame_ == 1 && target.samples() == 0 ? target.CopyColour() : 0;
  if (!picture) {
    target.Resolve(true);
    return;
  }
  engine::LaunchTrace::Mark("present: picture copied");
  const int w = target.width(), h = target.height();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_DEPTH_TEST);
  UseBlend(false);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  batch_.SetPixelOrigin({0, 0});
  batch_.Begin(engine::Mat4::Ortho(0, fw, 0, fh, -1, 1));
  // The picture's sampler is nearest and every pixel centre falls on a texel's: an exact copy.
  batch_.SetTexture(picture);
  const engine::Color white{1, 1, 1, 1};
  batch_.Quad(MakeVertex({0, 0, 0}, {0, 0}, white), MakeVertex({fw, 0, 0}, {1, 0}, white),
              MakeVertex({fw, fh, 0}, {1, 1}, white), MakeVertex({0, fh, 0}, {0, 1}, white));
  batch_.Flush();
  engine::LaunchTrace::Mark("present: drawn");
}

void Renderer::DrawOverlay(const std::string& text, PixelRect view) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(view.x, view.y, view.width, view.height);
  glViewport(view.x, view.y, view.width, view.height);
  glDisable(GL_DEPTH_TEST);
  UseBlend(true);
  const int px = std::max(12, view.height / 60);
  const Texture& t = texts_.Get(text, px, true, "DejaVu Sans Mono", 0, frame_);
  if (t.id) {
    batch_.Begin(engine::Mat4::Ortho(0, static_cast<float>(view.width), 0,
                                     static_cast<float>(view.height), -1, 1));
    const float x0 = 8, y1 = static_cast<float>(view.height) - 8;
    const float x1 = x0 + t.width, y0 = y1 - t.height;
    batch_.SetTexture(textures_.White().id);
    const engine::Color shade{0, 0, 0, 0.55f};
    batch_.Quad(MakeVertex({x0 - 4, y0 - 4, 0}, {0, 0}, shade),
                MakeVertex({x1 + 4, y0 - 4, 0}, {1, 0}, shade),
                MakeVertex({x1 + 4, y1 + 4, 0}, {1, 1}, shade),
                MakeVertex({x0 - 4, y1 + 4, 0}, {0, 1}, shade));
    batch_.SetTexture(t.id);
    const engine::Color c{1, 1, 0.6f, 1};
    batch_.Quad(MakeVertex({x0, y0, 0}, {0, 0}, c), MakeVertex({x1, y0, 0}, {1, 0}, c),
                MakeVertex({x1, y1, 0}, {1, 1}, c), MakeVertex({x0, y1, 0}, {0, 1}, c));
    batch_.Flush();
    // Over the picture the kept layer's plan knows of: copied back next frame.
    plan_.DrawnOver({view.x + static_cast<int>(x0) - 5, view.y + static_cast<int>(y0) - 5,
                     view.x + static_cast<int>(x1) + 5, view.y + static_cast<int>(y1) + 5});
  }
  glDisable(GL_SCISSOR_TEST);
}

}  // namespace platform
