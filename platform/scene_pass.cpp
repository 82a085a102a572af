// The 3D part of a frame: the main camera's view of meshes, sprites, lines and particles.
#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/log/launch_trace.h"
#include "engine/ui/button.h"
#include "platform/frame_target.h"
#include "platform/render_item.h"

namespace platform {

namespace {

using engine::Color;
using engine::Mat4;
using engine::Vec2;
using engine::Vec3;

// Where the window-space depth of what is drawn lies (desktop GL has no float form before
// 4.1, OpenGL ES and WebGL no double one).
void SetDepthRange(float nearDepth, float farDepth) {
#ifdef __EMSCRIPTEN__
  glDepthRangef(nearDepth, farDepth);
#else
  if (epoxy_is_desktop_gl())
    glDepthRange(nearDepth, farDepth);
  else
    glDepthRangef(nearDepth, farDepth);
#endif
}

const engine::Material& DefaultMaterial() {
  static const engine::Material m;
  return m;
}

Color Mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Upper-left 3x3 of the inverse transpose, for normals under non-uniform scale.
void NormalMatrix(const Mat4& model, float out[9]) {
  Mat4 it = model.Inverse().Transposed();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = it.at(r, c);
}

// Nine-patch split of one axis: positions and texture coordinates at the four cuts.
struct Cuts {
  float pos[4];
  float uv[4];
};
Cuts SliceAxis(float lo, float hi, float borderLo, float borderHi, float texLo, float texHi) {
  float len = hi - lo;
  float sum = borderLo + borderHi;
  if (sum > len && sum > 0) {  // too small for both borders: shrink them together
    borderLo *= len / sum;
    borderHi *= len / sum;
  }
  return {{lo, lo + borderLo, hi - borderHi, hi}, {0, texLo, 1 - texHi, 1}};
}

}  // namespace

void Renderer::GatherScene(engine::World& world, PixelRect view, FrameTarget& target) {
  engine::Camera* camera = engine::Camera::Main();
  hasCamera_ = camera != nullptr;
  smoothEdges_ = false;
  if (!camera) return;
  viewProj_ = Jittered(camera->projectionMatrix(), view) * camera->viewMatrix();
  cameraPos_ = camera->transform()->position();
  keepColour_ = camera->clearFlags == engine::CameraClearFlags::Depth;
  const Vec3 camFwd = camera->transform()->forward() * -1.0f;  // it looks down its own -z
  smoothEdges_ = edgeSmoothing && target.samples() == 0;
  if (smoothEdges_) edges_.Begin(cameraPos_, frame_);

  const size_t start = items_.size();
  size_t order = 0;
  auto distanceOf = [&](const Mat4& m) {
    Vec3 p{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    return Vec3::Dot(p - cameraPos_, camFwd);
  };
  RefreshLists(world);
  for (engine::Renderer* r : drawn_) {
    engine::GameObject* obj = r->gameObject();
    Item base;
    base.renderer = r;
    base.order = order++;
    base.sortingOrder = r->sortingOrder;
    base.model = obj->transform()->localToWorldMatrix();
    base.distance = distanceOf(base.model);
    const engine::Material* first = r->sharedMaterial().get();
    if (r->Is<engine::MeshRenderer>()) {
      auto* filter = obj->GetComponent<engine::MeshFilter>();
      if (!filter) continue;
      const GpuMesh* gm = meshes_.Get(filter->sharedMesh, frame_);
      if (!gm) continue;
      bool opaque = false;
      const size_t meshStart = items_.size();
      for (size_t s = 0; s < gm->subMeshes.size(); ++s) {
        if (gm->subMeshes[s].count == 0) continue;
        Item it = base;
        it.kind = Item::Kind::Mesh;
        it.mesh = gm;
        it.subMesh = static_cast<int>(s);
        // Fewer materials than sub-meshes: the last one covers the rest.
        const auto& mats = r->sharedMaterials;
        const engine::Material* m =
            mats.empty() ? nullptr : mats[std::min(s, mats.size() - 1)].get();
        it.material = m ? m : &DefaultMaterial();
        it.queue = it.material->renderQueue;
        it.transparent = !it.material->IsOpaque();
        opaque = opaque || !it.transparent;
        items_.push_back(it);
      }
      // Edges of what is seen through glass would be smoothed with the glass's colour.
      if (smoothEdges_ && opaque) {
        const EdgePass::Range lines = edges_.Add(filter->sharedMesh, base.model);
        for (size_t i = meshStart; i < items_.size(); ++i)
          if (!items_[i].transparent) {
            items_[i].lines = lines;  // drawn once, with the first opaque sub-mesh
            break;
          }
      }
      continue;
    }
    Item it = base;
    it.material = first;
    it.queue = first ? std::max(first->renderQueue, 2500) : 3000;
    it.transparent = true;
    if (auto* sr = r->As<engine::SpriteRenderer>()) {
      if (!sr->sprite) continue;
      it.kind = Item::Kind::Sprite;
    } else if (auto* lr = r->As<engine::LineRenderer>()) {
      if (lr->positionCount() < 2) continue;
      it.kind = Item::Kind::Line;
    } else if (r->Is<engine::ParticleSystemRenderer>()) {
      auto* ps = obj->GetComponent<engine::ParticleSystem>();
      if (!ps || ps->particleCount() == 0) continue;
      it.kind = Item::Kind::Particles;
    } else {
      continue;
    }
    recording_.Split();
    it.firstRun = recording_.runs.size();
    EmitBatchedItem(it, *camera);
    it.runCount = recording_.runs.size() - it.firstRun;
    items_.push_back(it);
  }
  std::stable_sort(items_.begin() + static_cast<std::ptrdiff_t>(start), items_.end(),
                   [](const Item& a, const Item& b) {
                     if (a.queue != b.queue) return a.queue < b.queue;
                     if (a.transparent != b.transparent) return !a.transparent;
                     // Opaque pieces nearest first: what lies under them (the ground under
                     // the board) fails the depth test before it is shaded, which is most
                     // of a frame's fill on a CPU renderer.
                     if (!a.transparent) return a.distance < b.distance;
                     if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
                     return a.distance > b.distance;
                   });
}

Renderer::Region Renderer::RegionOf(PixelRect clip, const std::vector<uint8_t>* only) const {
  Region r;
  r.clip = clip;
  const bool whole = clip == viewRect_;
  const PixelBox box{clip.x, clip.y, clip.x + clip.width, clip.y + clip.height};
  size_t lastOpaque = 0;
  bool opaque = false;
  for (size_t i = 0; i < items_.size(); ++i) {
    const Item& it = items_[i];
    if (only ? !(*only)[i] : !whole && !it.box.Overlaps(box)) continue;
    if (smoothEdges_ && it.kind == Item::Kind::Mesh && !it.transparent) {
      opaque = true;
      lastOpaque = r.items.size();
      if (it.lines.count > 0) r.lines.push_back(it.lines);
    }
    r.items.push_back(static_cast<uint32_t>(i));
  }
  // The edges are smoothed once the last opaque mesh is down (render queues may put a
  // blended piece before an opaque one; a blended piece's own edges are soft already).
  r.split = opaque ? lastOpaque + 1 : r.items.size();
  // In the order the meshes were added: where two lines cross one pixel the later one wins,
  // and every way of drawing the frame must agree on which.
  std::sort(r.lines.begin(), r.lines.end(),
            [](const EdgePass::Range& a, const EdgePass::Range& b) { return a.first < b.first; });
  return r;
}

void Renderer::DrawRegions(const std::vector<Region>& regions, FrameTarget& target,
                           EdgeCopy edgeCopy, bool clear) {
  auto scissor = [](const Region& r) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(r.clip.x, r.clip.y, r.clip.width, r.clip.height);
  };
  // Each step for every region before the next step: copying the picture for the edges
  // waits for the drawing so far to finish, once for all the regions.
  for (const Region& r : regions) {
    scissor(r);
    if (clear) {
      glDepthMask(GL_TRUE);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    DrawRun(r, 0, r.split);
  }
  GLuint picture = 0;
  for (const Region& r : regions) {
    if (r.lines.empty()) continue;
    const PixelBox box{r.clip.x, r.clip.y, r.clip.x + r.clip.width, r.clip.y + r.clip.height};
    switch (edgeCopy) {
      case EdgeCopy::Whole:
        picture = target.CopyColour();
        break;
      case EdgeCopy::Keep:
        // The kept layer's picture before smoothing stays: a part drawn anew later reads
        // the pixels just outside it from there.
        picture = target.CopyColour(FrameTarget::Copy::PreEdge);
        break;
      case EdgeCopy::Part:
        target.CopyPicture(FrameTarget::Copy::PreEdge, FrameTarget::Copy::Scratch, box.Grown(1));
        picture = target.CopyColour(FrameTarget::Copy::Scratch, &box);
        break;
    }
  }
  if (frame_ == 1) engine::LaunchTrace::Mark("draw: picture copied for the edges");
  for (const Region& r : regions) {
    scissor(r);
    if (picture && !r.lines.empty()) {
      edges_.Draw(picture, viewProj_, viewRect_, r.lines);
      if (frame_ == 1) engine::LaunchTrace::Mark("draw: edge lines");
      stats_.edgeLines = static_cast<int>(edges_.lineCount());
    }
    DrawRun(r, r.split, r.items.size());
  }
}

void Renderer::DrawRun(const Region& r, size_t from, size_t to) {
  if (from >= to) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  bool batching = false, canvas = false;
  for (size_t k = from; k < to; ++k) {
    const Item& it = items_[r.items[k]];
    if (it.kind == Item::Kind::Canvas) {
      if (!canvas) {
        // The canvas goes over the whole scene, in screen pixels. Its depth is pinned to
        // the near plane, so the scene's sprites' depth test passes it everywhere: the same
        // state as theirs, where turning the test off would have Mesa's software renderer
        // build the batch shader twice over for every kind of picture.
        batch_.Flush();
        batching = false;
        canvas = true;
        glDepthMask(GL_FALSE);
        SetDepthRange(0, 0);
        UseBlend(true);
        batch_.SetPixelOrigin({static_cast<float>(viewRect_.x), static_cast<float>(viewRect_.y)});
        batch_.Begin(canvasProj_);
      }
      batch_.Draw(recording_, it.firstRun, it.runCount);
      continue;
    }
    if (it.kind == Item::Kind::Mesh) {
      if (batching) batch_.Flush();
      batching = false;
      UseBlend(it.transparent);
      glDepthMask(it.transparent ? GL_FALSE : GL_TRUE);
      DrawMeshItem(it);
    } else {
      if (!batching) {
        UseBlend(true);
        glDepthMask(GL_FALSE);
        batch_.Begin(viewProj_);
        batching = true;
      }
      batch_.Draw(recording_, it.firstRun, it.runCount);
    }
  }
  batch_.Flush();
  if (frame_ == 1) engine::LaunchTrace::Mark(canvas ? "draw: canvas run" : "draw: run");
  if (canvas) SetDepthRange(0, 1);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void Renderer::RefreshLists(engine::World& world) {
  if (listsEpoch_ == engine::GameObject::HierarchyEpoch() && listsWorld_ == &world) return;
  listsEpoch_ = engine::GameObject::HierarchyEpoch();
  listsWorld_ = &world;
  drawn_.clear();
  buttons_.clear();
  for (engine::GameObject* obj : world.AllObjects()) {
    if (!obj->activeInHierarchy()) continue;
    for (const auto& comp : obj->components()) {
      if (!comp->enabled()) continue;
      if (auto* r = comp->As<engine::Renderer>()) drawn_.push_back(r);
      if (auto* b = comp->As<engine::Button>()) buttons_.push_back(b);
    }
  }
}

void Renderer::DrawMeshItem(const Item& it) {
  const Mat4& viewProj = viewProj_;
  const Vec3 cameraPos = cameraPos_;
  const engine::Material& m = *it.material;
  const bool textured = !m.texture.empty();
  const MeshProgram& p = Program(m.perVertexLighting, textured);
  if (!p.id) return;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.model, 1, GL_FALSE, it.model.m);
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, viewProj.m);
  float nm[9];
  NormalMatrix(it.model, nm);
  glUniformMatrix3fv(p.normalMat, 1, GL_FALSE, nm);
  glUniform4f(p.color, m.color.r, m.color.g, m.color.b, m.color.a);
  glUniform3f(p.emission, m.emission.r, m.emission.g, m.emission.b);
  Vec3 l = light.direction.Normalized();
  if (l == Vec3{}) l = {0, 0, -1};
  glUniform3f(p.toLight, -l.x, -l.y, -l.z);
  glUniform3f(p.lightColor, light.color.r * light.intensity, light.color.g * light.intensity,
              light.color.b * light.intensity);
  glUniform3f(p.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
  glUniform1f(p.specular, light.specular);
  glUniform1f(p.shininess, light.shininess);
  glUniform3f(p.cameraPos, cameraPos.x, cameraPos.y, cameraPos.z);
  if (textured) {
    glUniform1i(p.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.texture).id);
  }
  const GpuMesh::Range& r = it.mesh->subMeshes[static_cast<size_t>(it.subMesh)];
  glBindVertexArray(it.mesh->vao);
  glDrawElements(GL_TRIANGLES, r.count, GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(r.first * sizeof(uint32_t)));
  glBindVertexArray(0);
  if (frame_ == 1)
    engine::LaunchTrace::Mark(m.perVertexLighting ? "draw: mesh lit per vertex"
                                                  : "draw: mesh lit per pixel");
  ++stats_.meshDraws;
}

void Renderer::EmitBatchedItem(const Item& it, const engine::Camera& camera) {
  const engine::Material* mat = it.material;
  const Color matColor = mat ? mat->color : Color::White();
  const std::string& matTexture = mat ? mat->texture : std::string();
  auto world = [&](Vec3 local) { return it.model.MultiplyPoint(local); };

  if (it.kind == Item::Kind::Sprite) {
    auto* sr = static_cast<engine::SpriteRenderer*>(it.renderer);
    const engine::Sprite& sp = *sr->sprite;
    const Texture& tex = textures_.Get(sp.texture);
    recording_.SetTexture(tex.id);
    const Color c = Mul(sr->color, matColor);
    const float w = sr->size.x, h = sr->size.y;
    const float x0 = -sp.pivot.x * w, y0 = -sp.pivot.y * h;
    Cuts cx{{x0, x0, x0 + w, x0 + w}, {0, 0, 1, 1}};
    Cuts cy{{y0, y0, y0 + h, y0 + h}, {0, 0, 1, 1}};
    if (sr->drawMode == engine::SpriteDrawMode::Sliced && sp.width > 0 && sp.height > 0 &&
        sp.pixelsPerUnit > 0) {
      const float ppu = sp.pixelsPerUnit;
      cx = SliceAxis(x0, x0 + w, sp.border.left / ppu, sp.border.right / ppu,
                     sp.border.left / sp.width, sp.border.right / sp.width);
      cy = SliceAxis(y0, y0 + h, sp.border.bottom / ppu, sp.border.top / ppu,
                     sp.border.bottom / sp.height, sp.border.top / sp.height);
    }
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        if (cx.pos[i + 1] <= cx.pos[i] || cy.pos[j + 1] <= cy.pos[j]) continue;
        auto u = [&](int k) { return sr->flipX ? 1 - cx.uv[k] : cx.uv[k]; };
        auto v = [&](int k) { return sr->flipY ? 1 - cy.uv[k] : cy.uv[k]; };
        recording_.Quad(
            MakeVertex(world({cx.pos[i], cy.pos[j], 0}), {u(i), v(j)}, c),
            MakeVertex(world({cx.pos[i + 1], cy.pos[j], 0}), {u(i + 1), v(j)}, c),
            MakeVertex(world({cx.pos[i + 1], cy.pos[j + 1], 0}), {u(i + 1), v(j + 1)}, c),
            MakeVertex(world({cx.pos[i], cy.pos[j + 1], 0}), {u(i), v(j + 1)}, c));
      }
    }
    return;
  }

  recording_.SetTexture(textures_.Get(matTexture).id);
  if (it.kind == Item::Kind::Particles) {
    auto* ps = it.renderer->gameObject()->GetComponent<engine::ParticleSystem>();
    const bool local = ps->simulationSpace == engine::ParticleSimulationSpace::Local;
    const Vec3 right = camera.transform()->right();
    const Vec3 up = camera.transform()->up();
    const float aspect = ps->aspect;
    for (const engine::Particle& p : ps->particles()) {
      const Vec3 centre = local ? world(p.position) : p.position;
      // Turned in the view's plane by its rotation, narrowed as it turns over.
      const float w = p.size * 0.5f * aspect * (p.flipRate != 0 ? std::abs(std::cos(p.flip)) : 1);
      const float h = p.size * 0.5f;
      Vec3 rx = right * w, uy = up * h;
      if (p.rotation != 0) {
        const float c = std::cos(p.rotation * engine::kDeg2Rad);
        const float s = std::sin(p.rotation * engine::kDeg2Rad);
        rx = (right * c + up * s) * w;
        uy = (up * c - right * s) * h;
      }
      const Color c = Mul(p.color, matColor);
      recording_.Quad(
          MakeVertex(centre - rx - uy, {0, 0}, c), MakeVertex(centre + rx - uy, {1, 0}, c),
          MakeVertex(centre + rx + uy, {1, 1}, c), MakeVertex(centre - rx + uy, {0, 1}, c));
    }
    return;
  }

  // A strip facing the camera, widths and colours blended along its length.
  auto* lr = static_cast<engine::LineRenderer*>(it.renderer);
  const int n = lr->positionCount();
  std::vector<Vec3> pts(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    pts[i] = lr->useWorldSpace ? lr->positions()[i] : world(lr->positions()[i]);
  if (lr->loop && n > 2) pts.push_back(pts.front());
  const size_t m = pts.size();
  std::vector<float> along(m, 0);
  for (size_t i = 1; i < m; ++i) along[i] = along[i - 1] + Vec3::Distance(pts[i], pts[i - 1]);
  const float total = along.back() > 0 ? along.back() : 1;
  const Vec3 camPos = camera.transform()->position();
  Vec3 prevL, prevR;
  Color prevC;
  float prevU = 0;
  for (size_t i = 0; i < m; ++i) {
    const Vec3 a = pts[i > 0 ? i - 1 : i], b = pts[i + 1 < m ? i + 1 : i];
    const Vec3 dir = (b - a).Normalized();
    Vec3 side = Vec3::Cross(dir, (camPos - pts[i]).Normalized()).Normalized();
    const float t = along[i] / total;
    side = side * (lr->WidthAt(t) * 0.5f);
    const Color c = Mul(Color::Lerp(lr->startColor, lr->endColor, t), matColor);
    const Vec3 L = pts[i] + side, R = pts[i] - side;
    if (i > 0)
      recording_.Quad(MakeVertex(prevL, {prevU, 1}, prevC), MakeVertex(prevR, {prevU, 0}, prevC),
                      MakeVertex(R, {t, 0}, c), MakeVertex(L, {t, 1}, c));
    prevL = L, prevR = R, prevC = c, prevU = t;
  }
}

}  // namespace platform
