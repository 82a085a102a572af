#include "engine/physics/physics2d_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/geometry2d.h"

namespace engine {
namespace {

// A start on an edge (which has no area) counts as inside within this distance.
constexpr float kOnEdge = 1e-4f;
// Shorter edge segments are skipped: they carry no direction worth testing.
constexpr float kMinSegment = 1e-4f;
// Edge segments are boxed in runs of this many, so a query skips most of a long rope.
constexpr size_t kChunk = 8;

b2Vec2 B2(Vec2 v) {
  return {v.x, v.y};
}
Vec2 V2(b2Vec2 v) {
  return {v.x, v.y};
}

bool InMask(const Collider2D* c, int mask) {
  return (static_cast<uint32_t>(mask) >> static_cast<uint32_t>(c->layer())) & 1u;
}

// Closest point of a fixture's outline to p, with the outline normal there.
Vec2 ClosestOnOutline(const b2Shape* s, Vec2 p, Vec2* tangent) {
  Vec2 best{};
  float bestD = kMaxFloat;
  auto consider = [&](Vec2 a, Vec2 b) {
    Vec2 q = geometry2d::ClosestOnSegment(p, a, b);
    float dd = (q - p).SqrLength();
    if (dd < bestD) {
      bestD = dd;
      best = q;
      *tangent = b - a;
    }
  };
  if (s->GetType() == b2Shape::e_edge) {
    auto* e = static_cast<const b2EdgeShape*>(s);
    consider(V2(e->m_vertex1), V2(e->m_vertex2));
  } else if (s->GetType() == b2Shape::e_polygon) {
    auto* poly = static_cast<const b2PolygonShape*>(s);
    for (int i = 0; i < poly->m_count; ++i)
      consider(V2(poly->m_vertices[i]), V2(poly->m_vertices[(i + 1) % poly->m_count]));
  }
  return best;
}

}  // namespace

struct Physics2DWorld::Impl {
  struct Entry {
    Collider2D* collider = nullptr;
    b2Body* body = nullptr;
    uint64_t order = 0;
    uint64_t matrixEpoch = UINT64_MAX;
    int layer = 0;  // as the per-layer lists were sorted
    Mat4 matrix;
    std::vector<Vec2> key;  // world geometry the body was last built from
    float keyRadius = -1;
    // The collider's own fields as last seen: with these and the matrix unchanged the
    // world geometry cannot have changed, so a query skips recomputing it.
    Vec2 localOffset{};
    float localRadius = 0;
    Vec2 localSize{};
    uint64_t pointsVersion = UINT64_MAX;
    std::vector<b2AABB> chunks;  // an edge's segment runs, kChunk segments each
    bool built = false;
    bool hasShape = false;
    b2AABB bounds{};
  };

  b2World world{b2Vec2(0, 0)};
  std::vector<std::unique_ptr<Entry>> entries;
  std::vector<Entry*> edges;  // the edge colliders among them, tested without Box2D
  // The entries of each layer, so a query brings up to date only the layers it asks for.
  // Sorted again when an entry comes or goes or any object's layer changes.
  std::vector<Entry*> byLayer[32];
  uint64_t sortedLayerEpoch = UINT64_MAX;
  bool sorted = false;
  uint64_t syncedTouches[32] = {};  // Transform::LayerTouches of each layer at its last Sync
  uint64_t syncedEdits[32] = {};    // Collider2D::LayerEdits of each layer then
  uint32_t fixtureLayers = 0;       // layers with colliders in Box2D (all but edges)
  uint64_t nextOrder = 0;
  std::vector<Vec2> scratch;
  std::vector<RaycastHit2D> hits;
  const Collider2D* ignore = nullptr;  // of the cast running
  // Bumped for each layer when one of its colliders is rebuilt, comes or goes; `moves`
  // when colliders change layers.
  uint64_t layerVersion[32] = {};
  uint64_t moves = 0;
  bool hasBounds = false;
  b2AABB bounds{};

  static Entry* EntryOf(b2Fixture* f) { return reinterpret_cast<Entry*>(f->GetUserData().pointer); }

  // World geometry of a collider from its fields and cached matrix.
  float Geometry(Entry& e) {
    scratch.clear();
    Collider2D* c = e.collider;
    const Mat4& m = e.matrix;
    auto world = [&](Vec2 local) { return m.MultiplyPoint(Vec3(local + c->offset(), 0)).xy(); };
    switch (c->kind()) {
      case Collider2D::Kind::Circle: {
        scratch.push_back(world({}));
        float sx = Vec3(m.at(0, 0), m.at(1, 0), m.at(2, 0)).Length();
        float sy = Vec3(m.at(0, 1), m.at(1, 1), m.at(2, 1)).Length();
        return static_cast<CircleCollider2D*>(c)->radius() * std::max(sx, sy);
      }
      case Collider2D::Kind::Box: {
        Vec2 h = static_cast<BoxCollider2D*>(c)->size() * 0.5f;
        scratch.push_back(world({-h.x, -h.y}));
        scratch.push_back(world({h.x, -h.y}));
        scratch.push_back(world({h.x, h.y}));
        scratch.push_back(world({-h.x, h.y}));
        return 0;
      }
      case Collider2D::Kind::Edge:
        for (Vec2 p : static_cast<EdgeCollider2D*>(c)->points()) scratch.push_back(world(p));
        return 0;
    }
    return 0;
  }

  void AddFixture(Entry& e, const b2Shape& shape) {
    b2FixtureDef def;
    def.shape = &shape;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&e);
    b2Fixture* f = e.body->CreateFixture(&def);
    const b2AABB& box = f->GetAABB(0);
    if (!e.hasShape)
      e.bounds = box;
    else
      e.bounds.Combine(box);
    e.hasShape = true;
  }

  void Rebuild(Entry& e, float radius) {
    for (b2Fixture* f = e.body->GetFixtureList(); f;) {
      b2Fixture* next = f->GetNext();
      e.body->DestroyFixture(f);
      f = next;
    }
    e.hasShape = false;
    const std::vector<Vec2>& g = e.key;
    auto finite = [&g] {
      return std::all_of(g.begin(), g.end(), [](Vec2 p) { return p.IsFinite(); });
    };
    switch (e.collider->kind()) {
      case Collider2D::Kind::Circle: {
        if (!(radius > 0) || !std::isfinite(radius) || !finite()) return;
        b2CircleShape s;
        s.m_p = B2(g[0]);
        s.m_radius = radius;
        AddFixture(e, s);
        return;
      }
      case Collider2D::Kind::Box: {
        if (!finite()) return;
        Vec2 a = g[1] - g[0], b = g[3] - g[0];
        if (a.Length() < b2_linearSlop || b.Length() < b2_linearSlop ||
            std::fabs(Vec2::Cross(a, b)) < b2_linearSlop * b2_linearSlop)
          return;
        b2Vec2 pts[4] = {B2(g[0]), B2(g[1]), B2(g[2]), B2(g[3])};
        b2PolygonShape s;
        s.Set(pts, 4);
        s.m_radius = 0;  // queries see the exact rectangle, not a rounded one
        AddFixture(e, s);
        return;
      }
      case Collider2D::Kind::Edge:
        // Edges stay out of Box2D: ropes replace theirs every frame, and rebuilding dozens
        // of fixtures (and stepping the broad phase) for that costs more than testing the
        // segments directly. Only the bounds are kept here, of the whole edge and of each
        // run of kChunk segments (an empty run's box is inverted, so it meets nothing).
        e.chunks.clear();
        for (size_t i = 1; i < g.size(); ++i) {
          if ((i - 1) % kChunk == 0) {
            b2AABB none;
            none.lowerBound = {kMaxFloat, kMaxFloat};
            none.upperBound = {-kMaxFloat, -kMaxFloat};
            e.chunks.push_back(none);
          }
          if (!UsableSegment(g, i)) continue;
          b2AABB box;
          box.lowerBound = {std::min(g[i - 1].x, g[i].x), std::min(g[i - 1].y, g[i].y)};
          box.upperBound = {std::max(g[i - 1].x, g[i].x), std::max(g[i - 1].y, g[i].y)};
          b2AABB& chunk = e.chunks.back();
          chunk.lowerBound = b2Min(chunk.lowerBound, box.lowerBound);
          chunk.upperBound = b2Max(chunk.upperBound, box.upperBound);
          if (!e.hasShape)
            e.bounds = box;
          else
            e.bounds.Combine(box);
          e.hasShape = true;
        }
        return;
    }
  }

  // Segment i of an edge (points i - 1 and i) takes part: finite and not too short.
  static bool UsableSegment(const std::vector<Vec2>& g, size_t i) {
    if (!g[i].IsFinite() || !g[i - 1].IsFinite()) return false;
    return (g[i] - g[i - 1]).Length() >= kMinSegment;
  }

  static bool Overlaps(const b2AABB& a, Vec2 lo, Vec2 hi) {
    return a.lowerBound.x <= hi.x && a.upperBound.x >= lo.x && a.lowerBound.y <= hi.y &&
           a.upperBound.y >= lo.y;
  }

  // Calls fn(entry, a, b) for every usable segment of every edge in `mask` whose box,
  // grown by `grow`, meets the box lo..hi.
  template <class Fn>
  void ForEdgeSegments(int mask, Vec2 lo, Vec2 hi, float grow, Fn&& fn) {
    for (Entry* e : edges) {
      if (!e->hasShape || e->collider == ignore || !InMask(e->collider, mask)) continue;
      b2AABB outer = e->bounds;
      outer.lowerBound -= b2Vec2(grow, grow);
      outer.upperBound += b2Vec2(grow, grow);
      if (!Overlaps(outer, lo, hi)) continue;
      const std::vector<Vec2>& g = e->key;
      for (size_t c = 0; c < e->chunks.size(); ++c) {
        b2AABB box = e->chunks[c];
        box.lowerBound -= b2Vec2(grow, grow);
        box.upperBound += b2Vec2(grow, grow);
        if (!Overlaps(box, lo, hi)) continue;
        const size_t last = std::min(g.size() - 1, (c + 1) * kChunk);
        for (size_t i = c * kChunk + 1; i <= last; ++i) {
          if (!UsableSegment(g, i)) continue;
          Vec2 a = g[i - 1], b = g[i];
          Vec2 segLo{std::min(a.x, b.x) - grow, std::min(a.y, b.y) - grow};
          Vec2 segHi{std::max(a.x, b.x) + grow, std::max(a.y, b.y) + grow};
          if (segLo.x > hi.x || segHi.x < lo.x || segLo.y > hi.y || segHi.y < lo.y) continue;
          fn(*e, a, b);
        }
      }
    }
  }

  // True when the collider's fields are as last seen; records them otherwise.
  static bool SameLocal(Entry& e) {
    Collider2D* c = e.collider;
    bool same = c->offset() == e.localOffset;
    e.localOffset = c->offset();
    switch (c->kind()) {
      case Collider2D::Kind::Circle: {
        float r = static_cast<CircleCollider2D*>(c)->radius();
        same = same && r == e.localRadius;
        e.localRadius = r;
        break;
      }
      case Collider2D::Kind::Box: {
        Vec2 size = static_cast<BoxCollider2D*>(c)->size();
        same = same && size == e.localSize;
        e.localSize = size;
        break;
      }
      case Collider2D::Kind::Edge: {
        // An edge's points change only through SetPoints, which counts its calls.
        const uint64_t v = static_cast<EdgeCollider2D*>(c)->pointsVersion();
        same = same && v == e.pointsVersion;
        e.pointsVersion = v;
        break;
      }
    }
    return same;
  }

  void SortByLayer() {
    if (sorted && sortedLayerEpoch == GameObject::LayerEpoch()) return;
    ++moves;
    for (auto& list : byLayer) list.clear();
    fixtureLayers = 0;
    for (auto& ep : entries) {
      Entry& e = *ep;
      e.layer = e.collider->layer();
      e.collider->transform()->MarkColliderLayer(e.layer);
      byLayer[e.layer].push_back(&e);
      if (e.collider->kind() != Collider2D::Kind::Edge) fixtureLayers |= 1u << e.layer;
    }
    sortedLayerEpoch = GameObject::LayerEpoch();
    sorted = true;
    for (uint64_t& t : syncedTouches) t = UINT64_MAX;  // entries moved between lists
  }

  // Brings the bodies of the colliders a query with `mask` can report up to date, looking
  // only at the layers in it. The others may lag behind: their fixtures stay in the tree,
  // but every query filters by the live layer, so a lagging body is never reported, and it
  // catches up at the first query whose mask takes it in.
  void Sync(int mask) {
    SortByLayer();
    uint64_t epoch = Transform::Epoch();
    bool treeChanged = false;
    for (uint32_t layer = 0; layer < 32; ++layer) {
      if (!((static_cast<uint32_t>(mask) >> layer) & 1u)) continue;
      // No transform with a collider of this layer at or below it changed since the layer
      // was last brought up to date: only the colliders' own fields can have.
      const uint64_t touches = Transform::LayerTouches(static_cast<int>(layer));
      const uint64_t edits = Collider2D::LayerEdits(static_cast<int>(layer));
      const bool still = touches == syncedTouches[layer];
      // Nor any collider's shape: nothing on the layer can have changed.
      if (still && edits == syncedEdits[layer]) continue;
      syncedTouches[layer] = touches;
      syncedEdits[layer] = edits;
      for (Entry* ep : byLayer[layer]) {
        Entry& e = *ep;
        bool moved = false;
        if (!(still && e.built) && e.matrixEpoch != epoch) {
          // Only a change along the collider's own chain of transforms can move it.
          Transform* t = e.collider->transform();
          if (e.matrixEpoch == UINT64_MAX || t->ChangedSince(e.matrixEpoch)) {
            Mat4 m = t->localToWorldMatrix();
            moved = std::memcmp(m.m, e.matrix.m, sizeof m.m) != 0;
            e.matrix = m;
          }
          e.matrixEpoch = epoch;
        }
        bool sameLocal = SameLocal(e);
        if (e.built && !moved && sameLocal) continue;
        float radius = Geometry(e);
        if (e.built && radius == e.keyRadius && scratch == e.key) continue;
        e.key.assign(scratch.begin(), scratch.end());
        e.keyRadius = radius;
        e.built = true;
        Rebuild(e, radius);
        ++layerVersion[layer];
        if (e.collider->kind() != Collider2D::Kind::Edge) treeChanged = true;
        // The bounds of everything only grow: a stale larger box merely lengthens casts.
        if (e.hasShape) {
          if (!hasBounds)
            bounds = e.bounds;
          else
            bounds.Combine(e.bounds);
          hasBounds = true;
        }
      }
    }
    // A zero step lets the broad phase forget the proxies it was told about; no bodies move.
    if (treeChanged) world.Step(0, 1, 1);
  }

  // Whether the Box2D tree can hold anything a query with `mask` reports.
  bool TreeMayHold(int mask) const { return (fixtureLayers & static_cast<uint32_t>(mask)) != 0; }

  // Longest useful cast from origin: just past the far corner of everything there is.
  float Reach(Vec2 o, float r) const {
    if (!hasBounds) return 0;
    float dx = std::max(std::fabs(bounds.lowerBound.x - o.x), std::fabs(bounds.upperBound.x - o.x));
    float dy = std::max(std::fabs(bounds.lowerBound.y - o.y), std::fabs(bounds.upperBound.y - o.y));
    return std::sqrt(dx * dx + dy * dy) + r + 1.0f;
  }

  // Keeps one hit per collider, the nearest.
  void Record(Collider2D* c, Vec2 point, Vec2 normal, float distance) {
    if (c == ignore) return;
    for (RaycastHit2D& h : hits) {
      if (h.collider != c) continue;
      if (distance < h.distance) h = {c, point, normal, distance, 0};
      return;
    }
    hits.push_back({c, point, normal, distance, 0});
  }

  static bool Contains(const b2Fixture* f, Vec2 p, float r) {
    const b2Shape* s = f->GetShape();
    switch (s->GetType()) {
      case b2Shape::e_circle: {
        auto* c = static_cast<const b2CircleShape*>(s);
        return (p - V2(c->m_p)).Length() <= c->m_radius + r;
      }
      case b2Shape::e_polygon: {
        if (s->TestPoint(b2Transform(b2Vec2_zero, b2Rot(0)), B2(p))) return true;
        Vec2 t;
        return r > 0 && (ClosestOnOutline(s, p, &t) - p).Length() <= r;
      }
      case b2Shape::e_edge: {
        Vec2 t;
        return (ClosestOnOutline(s, p, &t) - p).Length() <= r + kOnEdge;
      }
      default:
        return false;
    }
  }

  template <class Fn>
  void Query(b2AABB box, Fn&& fn) {
    struct Cb : b2QueryCallback {
      Fn* fn;
      bool ReportFixture(b2Fixture* f) override {
        (*fn)(f);
        return true;
      }
    } cb;
    cb.fn = &fn;
    world.QueryAABB(&cb, box);
  }

  static b2AABB Around(Vec2 p, float r) {
    b2AABB box;
    box.lowerBound = {p.x - r, p.y - r};
    box.upperBound = {p.x + r, p.y + r};
    return box;
  }

  void StartInside(Vec2 o, float r, Vec2 d, int mask) {
    if (TreeMayHold(mask))
      Query(Around(o, r + kOnEdge), [&](b2Fixture* f) {
        Collider2D* c = EntryOf(f)->collider;
        if (InMask(c, mask) && Contains(f, o, r)) Record(c, o, -d, 0);
      });
    const float near = r + kOnEdge;
    ForEdgeSegments(mask, o - Vec2{near, near}, o + Vec2{near, near}, 0,
                    [&](Entry& e, Vec2 a, Vec2 b) {
                      if ((geometry2d::ClosestOnSegment(o, a, b) - o).Length() <= near)
                        Record(e.collider, o, -d, 0);
                    });
  }

  void Sweep(Vec2 o, float r, Vec2 d, float len, int mask) {
    Vec2 end = o + d * len;
    b2AABB box;
    box.lowerBound = {std::min(o.x, end.x) - r, std::min(o.y, end.y) - r};
    box.upperBound = {std::max(o.x, end.x) + r, std::max(o.y, end.y) + r};
    if (TreeMayHold(mask))
      Query(box, [&](b2Fixture* f) {
        Collider2D* c = EntryOf(f)->collider;
        if (!InMask(c, mask)) return;
        const b2Shape* s = f->GetShape();
        float t = 0;
        bool hit = false;
        if (s->GetType() == b2Shape::e_circle) {
          auto* cs = static_cast<const b2CircleShape*>(s);
          if (!geometry2d::RayCircle(o, d, len, V2(cs->m_p), cs->m_radius + r, t)) return;
          Vec2 center = o + d * t;
          Vec2 n = (center - V2(cs->m_p)).Normalized();
          Record(c, V2(cs->m_p) + n * cs->m_radius, n, t);
          return;
        }
        if (s->GetType() == b2Shape::e_edge) {
          auto* e = static_cast<const b2EdgeShape*>(s);
          hit = geometry2d::SweepSegment(o, d, len, r, V2(e->m_vertex1), V2(e->m_vertex2), t);
        } else if (s->GetType() == b2Shape::e_polygon) {
          auto* poly = static_cast<const b2PolygonShape*>(s);
          float best = len;
          for (int i = 0; i < poly->m_count; ++i) {
            float ti = 0;
            if (geometry2d::SweepSegment(o, d, best, r, V2(poly->m_vertices[i]),
                                         V2(poly->m_vertices[(i + 1) % poly->m_count]), ti)) {
              best = ti;
              t = ti;
              hit = true;
            }
          }
        }
        if (!hit) return;
        Vec2 center = o + d * t, tangent;
        Vec2 q = ClosestOnOutline(s, center, &tangent);
        Vec2 n = (center - q).Normalized();
        if (n == Vec2{}) {  // zero radius: the centre touches the outline
          n = Vec2{-tangent.y, tangent.x}.Normalized();
          if (Vec2::Dot(n, d) > 0) n = -n;
        }
        Record(c, q, n, t);
      });
    ForEdgeSegments(mask, V2(box.lowerBound), V2(box.upperBound), 0, [&](Entry& e, Vec2 a, Vec2 b) {
      float t = 0;
      if (!geometry2d::SweepSegment(o, d, len, r, a, b, t)) return;
      Vec2 center = o + d * t;
      Vec2 q = geometry2d::ClosestOnSegment(center, a, b);
      Vec2 n = (center - q).Normalized();
      if (n == Vec2{}) {  // zero radius: the centre touches the segment
        n = Vec2{-(b - a).y, (b - a).x}.Normalized();
        if (Vec2::Dot(n, d) > 0) n = -n;
      }
      Record(e.collider, q, n, t);
    });
  }

  // Rays are sweeps of radius 0. The hit maths runs in double precision on Box2D's shapes
  // (Box2D's single-precision circle test can miss a ray that only grazes a circle).
  // Shared front of every cast; leaves the hits nearest first in `hits`.
  void Cast(Vec2 o, float r, Vec2 dir, float distance, int mask, const Collider2D* skip = nullptr) {
    Sync(mask);
    hits.clear();
    ignore = skip;
    Vec2 d = dir.Normalized();
    if (!(distance > 0)) distance = 0;
    if (!(r > 0)) r = 0;
    StartInside(o, r, d, mask);
    float len = std::min(distance, Reach(o, r));
    if (d != Vec2{} && len > 1e-6f) {
      Sweep(o, r, d, len, mask);
    }
    // Insertion sort: stable, in place (std::stable_sort takes a heap buffer) and quick for
    // the handful of hits a cast finds.
    for (size_t i = 1; i < hits.size(); ++i)
      for (size_t j = i; j > 0 && hits[j].distance < hits[j - 1].distance; --j)
        std::swap(hits[j], hits[j - 1]);
    for (RaycastHit2D& h : hits) h.fraction = distance > 0 ? h.distance / distance : 0;
    ignore = nullptr;
  }

  int CopyOut(std::span<RaycastHit2D> out) const {
    size_t n = std::min(out.size(), hits.size());
    std::copy_n(hits.begin(), n, out.begin());
    return static_cast<int>(n);
  }
};

Physics2DWorld::Physics2DWorld() : impl_(std::make_unique<Impl>()) {}
Physics2DWorld::~Physics2DWorld() = default;

void Physics2DWorld::Add(Collider2D* c) {
  auto e = std::make_unique<Impl::Entry>();
  e->collider = c;
  e->order = impl_->nextOrder++;
  b2BodyDef def;
  def.type = b2_staticBody;
  e->body = impl_->world.CreateBody(&def);
  if (c->kind() == Collider2D::Kind::Edge) impl_->edges.push_back(e.get());
  impl_->entries.push_back(std::move(e));
  impl_->sorted = false;
}

void Physics2DWorld::Remove(Collider2D* c) {
  auto& v = impl_->entries;
  auto it = std::find_if(v.begin(), v.end(), [c](auto& e) { return e->collider == c; });
  if (it == v.end()) return;
  impl_->world.DestroyBody((*it)->body);
  auto& edges = impl_->edges;
  edges.erase(std::remove(edges.begin(), edges.end(), it->get()), edges.end());
  v.erase(it);
  impl_->sorted = false;
  // Bounds may only shrink; a stale larger box merely lengthens casts a little.
}

int Physics2DWorld::colliderCount() const {
  return static_cast<int>(impl_->entries.size());
}

int Physics2DWorld::Raycast(Vec2 origin, Vec2 direction, float distance, int mask,
                            std::span<RaycastHit2D> out) {
  impl_->Cast(origin, 0, direction, distance, mask);
  return impl_->CopyOut(out);
}

int Physics2DWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance, int mask,
                               std::span<RaycastHit2D> out, const Collider2D* ignore) {
  impl_->Cast(origin, radius, direction, distance, mask, ignore);
  return impl_->CopyOut(out);
}

uint64_t Physics2DWorld::LayersVersion(int mask) {
  impl_->Sync(mask);
  uint64_t v = impl_->moves;
  for (uint32_t layer = 0; layer < 32; ++layer)
    if ((static_cast<uint32_t>(mask) >> layer) & 1u) v += impl_->layerVersion[layer];
  return v;
}

std::span<const RaycastHit2D> Physics2DWorld::RaycastAll(Vec2 origin, Vec2 direction,
                                                         float distance, int mask) {
  impl_->Cast(origin, 0, direction, distance, mask);
  return impl_->hits;
}

std::span<const RaycastHit2D> Physics2DWorld::CircleCastAll(Vec2 origin, float radius,
                                                            Vec2 direction, float distance,
                                                            int mask) {
  impl_->Cast(origin, radius, direction, distance, mask);
  return impl_->hits;
}

Collider2D* Physics2DWorld::OverlapCircle(Vec2 point, float radius, int mask) {
  impl_->Sync(mask);
  if (!(radius > 0)) radius = 0;
  Impl::Entry* best = nullptr;
  if (impl_->TreeMayHold(mask))
    impl_->Query(Impl::Around(point, radius + kOnEdge), [&](b2Fixture* f) {
      Impl::Entry* e = Impl::EntryOf(f);
      if (best && best->order <= e->order) return;
      if (InMask(e->collider, mask) && Impl::Contains(f, point, radius)) best = e;
    });
  const float near = radius + kOnEdge;
  impl_->ForEdgeSegments(mask, point - Vec2{near, near}, point + Vec2{near, near}, 0,
                         [&](Impl::Entry& e, Vec2 a, Vec2 b) {
                           if (best && best->order <= e.order) return;
                           if ((geometry2d::ClosestOnSegment(point, a, b) - point).Length() <= near)
                             best = &e;
                         });
  return best ? best->collider : nullptr;
}

}  // namespace engine
