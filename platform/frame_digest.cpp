#include "platform/frame_digest.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "platform/renderer.h"

namespace platform {

namespace {

// Not a secure hash: it only has to change when the picture's inputs change.
class Hasher {
 public:
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
      uint64_t w;
      std::memcpy(&w, p, 8);
      Mix(w);
      p += 8;
      size -= 8;
    }
    uint64_t tail = 0;
    if (size > 0) std::memcpy(&tail, p, size);  // an empty list's data may be null
    Mix(tail ^ (static_cast<uint64_t>(size) << 56));
  }
  template <class T>
  void Value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    Bytes(&v, sizeof v);
  }
  void Text(const std::string& s) {
    Value(s.size());
    Bytes(s.data(), s.size());
  }
  template <class T>
  void List(const std::vector<T>& v) {
    Value(v.size());
    Bytes(v.data(), v.size() * sizeof(T));
  }
  uint64_t hash() const { return h_; }

 private:
  void Mix(uint64_t w) {
    h_ ^= w;
    h_ *= 0x100000001b3ULL;
    h_ ^= h_ >> 29;
  }
  uint64_t h_ = 0xcbf29ce484222325ULL;
};

void HashMaterial(Hasher& h, const engine::Material* m) {
  h.Value(m);
  if (!m) return;
  h.Value(m->color);
  h.Value(m->emission);
  h.Text(m->texture);
  h.Value(m->renderQueue);
  h.Value(m->transparent);
  h.Value(m->perVertexLighting);
}

}  // namespace

uint64_t FrameDigest::MeshHash(const std::shared_ptr<engine::Mesh>& mesh) {
  MeshEntry& e = meshes_[mesh.get()];
  // The weak pointer tells a mesh apart from a newer one at a freed one's address.
  if (e.mesh.lock() == mesh && e.version == mesh->version() && e.hash != 0) return e.hash;
  Hasher h;
  h.List(mesh->vertices);
  h.List(mesh->normals);
  h.List(mesh->uv);
  h.Value(mesh->subMeshes.size());
  for (const auto& s : mesh->subMeshes) h.List(s);
  e = {mesh, mesh->version(), h.hash() | 1};
  return e.hash;
}

FrameDigest::Result FrameDigest::Of(engine::World& world, const Light& light,
                                    engine::Color background) {
  Result out;
  Hasher h;
  h.Value(light);
  h.Value(background);
  if (const engine::Camera* cam = engine::Camera::Main()) {
    h.Value(cam);
    h.Value(cam->viewMatrix());
    h.Value(cam->projectionMatrix());
    h.Value(cam->clearFlags);
  }

  for (engine::GameObject* obj : world.AllObjects()) {
    if (!obj->activeInHierarchy()) continue;
    for (const auto& comp : obj->components()) {
      if (auto* b = comp->As<engine::Button>()) {
        h.Value(b);
        h.Value(b->TintColor());
        continue;
      }
      auto* r = comp->As<engine::Renderer>();
      if (!r || !r->enabled()) continue;
      h.Value(r);
      h.Value(r->sortingOrder);
      h.Value(obj->transform()->localToWorldMatrix());
      h.Value(r->sharedMaterials.size());
      for (const auto& m : r->sharedMaterials) HashMaterial(h, m.get());
      if (r->Is<engine::MeshRenderer>()) {
        auto* filter = obj->GetComponent<engine::MeshFilter>();
        h.Value(filter ? filter->sharedMesh.get() : nullptr);
        if (filter && filter->sharedMesh) h.Value(MeshHash(filter->sharedMesh));
      } else if (auto* sr = r->As<engine::SpriteRenderer>()) {
        h.Value(sr->sprite.get());
        if (sr->sprite) h.Text(sr->sprite->texture);
        h.Value(sr->color);
        h.Value(sr->size);
        h.Value(sr->drawMode);
        h.Value(sr->flipX);
        h.Value(sr->flipY);
      } else if (auto* lr = r->As<engine::LineRenderer>()) {
        h.Value(lr->startWidth);
        h.Value(lr->endWidth);
        h.Value(lr->startColor);
        h.Value(lr->endColor);
        h.Value(lr->useWorldSpace);
        h.Value(lr->loop);
        h.Value(lr->positionCount());
        h.Bytes(lr->positions(), sizeof(engine::Vec3) * static_cast<size_t>(lr->positionCount()));
      } else if (r->Is<engine::ParticleSystemRenderer>()) {
        auto* ps = obj->GetComponent<engine::ParticleSystem>();
        if (ps && ps->particleCount() > 0) out.moving = true;
      }
    }
  }

  for (engine::Graphic* g : engine::GraphicsInDrawOrder(world)) {
    engine::RectTransform* rt = g->rectTransform();
    h.Value(g);
    if (!rt) continue;
    h.Value(g->EffectiveColor());
    h.Value(rt->WorldRect());
    engine::Canvas* canvas = rt->rootCanvas();
    h.Value(canvas ? canvas->scaleFactor() : 1.0f);
    if (auto* img = g->As<engine::Image>()) {
      h.Value(img->sprite.get());
      if (img->sprite) h.Text(img->sprite->texture);
      h.Value(img->type);
      h.Value(img->fillMethod);
      h.Value(img->fillAmount());
      h.Value(img->fillOrigin);
      h.Value(img->fillClockwise);
      h.Value(img->preserveAspect);
    } else if (auto* txt = g->As<engine::Text>()) {
      h.Text(txt->text);
      h.Value(txt->fontSize);
      h.Value(txt->alignment);
      h.Value(txt->bold);
      h.Text(txt->font);
    }
  }

  // Meshes not seen for a while are forgotten.
  if (++frame_ % 600 == 0) {
    for (auto it = meshes_.begin(); it != meshes_.end();)
      it = it->second.mesh.expired() ? meshes_.erase(it) : std::next(it);
  }
  out.hash = h.hash();
  return out;
}

}  // namespace platform
