/*
 * Feeds what a renderer or canvas graphic is drawn from into the caller's running hash, so that
 * two frames can be compared by one number. Fields go in one after another and their order counts;
 * mesh content comes through a cache that hashes a mesh again when its version moves. Addresses
 * are hashed along with values, so a result means something within one run of the program and is
 * no good for storing.
 */
#include "platform/look_hash.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/material.h"
#include "engine/gfx/mesh.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace platform {

namespace {

// The address goes in before the null check, so an empty material slot still leaves its mark on
// the hash.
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

// The mesh must not be null, as its version is read straight away. The reference returned points
// into the map entry: a later call for the same mesh may overwrite it, and Collect ends it once
// the mesh is gone.
const MeshLooks::Look& MeshLooks::Of(const std::shared_ptr<engine::Mesh>& mesh) {
  Entry& e = entries_[mesh.get()];
  // The weak pointer tells a mesh apart from a newer one at a freed one's address.
  if (e.mesh.lock() == mesh && e.version == mesh->version() && e.look.hash != 0) return e.look;
  Hasher h;
  h.List(mesh->vertices);
  h.List(mesh->normals);
  h.List(mesh->uv);
  // The count here and the length List puts before each sub-mesh keep the divisions in the hash:
  // one list of six indices differs from the same six split three and three.
  h.Value(mesh->subMeshes.size());
  for (const auto& s : mesh->subMeshes) h.List(s);
  Look look;
  // Zero marks an entry not worked out yet, so the lowest bit is forced on: 0x10 is stored as
  // 0x11, and 0 as 1.
  look.hash = h.hash() | 1;
  // Starting from the first vertex keeps the origin out of the bounds: x values 5 and 7 give 5 to
  // 7, not 0 to 7.
  if (!mesh->vertices.empty()) {
    look.min = look.max = mesh->vertices.front();
    for (const engine::Vec3& v : mesh->vertices) {
      look.min = {std::min(look.min.x, v.x), std::min(look.min.y, v.y), std::min(look.min.z, v.z)};
      look.max = {std::max(look.max.x, v.x), std::max(look.max.y, v.y), std::max(look.max.z, v.z)};
    }
  }
  e = {mesh, mesh->version(), look};
  return e.look;
}

void MeshLooks::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();)
    it = it->second.mesh.expired() ? entries_.erase(it) : std::next(it);
}

// The renderer must sit on an object, which is used unchecked. `moving` may be null and is set but
// not cleared here, so one flag can gather the answer over many renderers if the caller clears it
// first.
void HashRenderer(Hasher& h, engine::Renderer& r, MeshLooks& meshes, bool* moving) {
  engine::GameObject* obj = r.gameObject();
  h.Value(&r);
  h.Value(r.sortingOrder);
  h.Value(obj->transform()->localToWorldMatrix());
  h.Value(r.sharedMaterials.size());
  for (const auto& m : r.sharedMaterials) HashMaterial(h, m.get());
  if (r.Is<engine::MeshRenderer>()) {
    auto* filter = obj->GetComponent<engine::MeshFilter>();
    h.Value(filter ? filter->sharedMesh.get() : nullptr);
    // The address alone would miss a mesh edited in place; the content hash catches that, and
    // stays the same when a new version holds equal data.
    if (filter && filter->sharedMesh) h.Value(meshes.Of(filter->sharedMesh).hash);
  } else if (auto* sr = r.As<engine::SpriteRenderer>()) {
    h.Value(sr->sprite.get());
    if (sr->sprite) h.Text(sr->sprite->texture);
    h.Value(sr->color);
    h.Value(sr->size);
    h.Value(sr->drawMode);
    h.Value(sr->flipX);
    h.Value(sr->flipY);
  } else if (auto* lr = r.As<engine::LineRenderer>()) {
    h.Value(lr->startWidth);
    h.Value(lr->endWidth);
    h.Value(lr->startColor);
    h.Value(lr->endColor);
    h.Value(lr->useWorldSpace);
    h.Value(lr->loop);
    h.Value(lr->positionCount());
    h.Bytes(lr->positions(), sizeof(engine::Vec3) * static_cast<size_t>(lr->positionCount()));
  } else if (r.Is<engine::ParticleSystemRenderer>()) {
    auto* ps = obj->GetComponent<engine::ParticleSystem>();
    if (ps && ps->particleCount() > 0 && moving) *moving = true;
  }
}

// A graphic without a rectangle adds just its address. One that is neither image nor text adds the
// shared fields and nothing more.
void HashGraphic(Hasher& h, engine::Graphic& g) {
  engine::RectTransform* rt = g.rectTransform();
  h.Value(&g);
  if (!rt) return;
  h.Value(g.EffectiveColor());
  h.Value(rt->WorldRect());
  engine::Canvas* canvas = rt->rootCanvas();
  h.Value(canvas ? canvas->scaleFactor() : 1.0f);
  if (auto* img = g.As<engine::Image>()) {
    h.Value(img->sprite.get());
    if (img->sprite) h.Text(img->sprite->texture);
    h.Value(img->type);
    h.Value(img->fillMethod);
    h.Value(img->fillAmount());
    h.Value(img->fillOrigin);
    h.Value(img->fillClockwise);
    h.Value(img->preserveAspect);
  } else if (auto* txt = g.As<engine::Text>()) {
    h.Text(txt->text);
    h.Value(txt->fontSize);
    h.Value(txt->alignment);
    h.Value(txt->bold);
    h.Text(txt->font);
  }
}

}  // namespace platform
