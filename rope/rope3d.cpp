#include "rope/rope3d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/gfx/line_renderer.h"
#include "engine/gfx/material.h"
#include "engine/gfx/renderer.h"
#include "engine/physics/collider2d.h"
#include "render/pipe_mesh_generator.h"
#include "rope/game_seam.h"
#include "rope/obstacle.h"
#include "rope/pin.h"
#include "rope/rope_math.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"

using engine::Color;
using engine::RaycastHit2D;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kArcStep = 30.0f;  // degrees between arc points around a pin

// The invalid colours live on the controller; a board tried without one uses plain red.
Color KnobInvalid() {
  return rope_seam::CurrentInvalidColors().knob;
}
Color RopeInvalid() {
  return rope_seam::CurrentInvalidColors().rope;
}

Vec2 RotateCcwDeg(Vec2 v, float deg) {
  float rad = RopeMath::Deg2Rad(deg);
  float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = ab.SqrLength();
  float t = len2 > 0 ? engine::Clamp01(Vec2::Dot(p - a, ab) / len2) : 0.0f;
  return Vec2::Distance(p, a + ab * t);
}

// Local space equals world space: no offset, turn or scale anywhere up the chain.
bool AtWorldOrigin(const engine::Transform* t) {
  for (; t; t = t->parent())
    if (t->localPosition() != Vec3{} || t->localScale() != Vec3::One() ||
        t->localRotation() != engine::Quat{})
      return false;
  return true;
}

engine::GameObject* ParentOf(const engine::Component* c) {
  return c ? c->gameObject()->parentObject() : nullptr;
}

}  // namespace

// ---- creation and frame cycle -------------------------------------------------------------

void Rope3D::Awake() {
  m_wallLayerMask = engine::Layers::GetMask({"Wall"});
  m_ObstacleLayerMask = engine::Layers::GetMask({"Obstacle"});
  m_ropeLayerMask = engine::Layers::GetMask({"Rope"});
  wallLayer_ = engine::Layers::NameToLayer("Wall");
  // Working lists keep their capacity for the rope's life.
  m_tmp.reserve(64);
  m_hits.reserve(kHitBufferSize);
  probe_.resize(kHitBufferSize);
  path_.reserve(64);
  tubePoints_.reserve(64);
  colliderPoints_.reserve(64);
  m_ObstacleHits.reserve(kHitBufferSize);
  m_Obstacles.reserve(8);
  CrossRopes.reserve(8);
  PinRolls.reserve(16);
  trail_.reserve(16);

  transform()->SetPosition(transform()->position() + Vec3{InitOffset.x, InitOffset.y, 0});
  Vec3 knob = transform()->position();
  if (MovePoint) MovePoint->SetPosition(knob);
  placedTarget_ = knob;
  finger_ = knob.xy();
  m_lastKnobPos = knob;
  SetupColor();
}

void Rope3D::Start() {
  SetupColor();
  UpdateVisual(transform()->position().xy(), false);
}

void Rope3D::Update() {
  if (MovePoint) {
    // Other code may place the target itself (a tool circling knobs); the knob then heads
    // straight for it at its own speed.
    if (MovePoint->position() != placedTarget_) {
      trail_.clear();
      chaseSpeed_ = 0;
      placedTarget_ = MovePoint->position();
    }
    FollowTrail(std::max(MoveSpeed, chaseSpeed_) * world().time().deltaTime);
  }
  UpdateVisual(transform()->position().xy(), seated_);
  m_lastKnobPos = transform()->position();
}

// Moves the knob `distance` along its route (the trail's corners, then MovePoint), landing
// exactly on each corner it reaches. Every kWindStep of the way the pin probe runs, so the
// last run winds every pin it sweeps over even when the knob covers a lot in one frame; the
// frame's own rebuild probes the final place.
void Rope3D::FollowTrail(float distance) {
  Vec3 pos = transform()->position();
  size_t reached = 0;
  bool pending = false;
  for (;;) {
    const bool last = reached == trail_.size();
    const Vec3 next = last ? MovePoint->position() : trail_[reached];
    const Vec3 seg = next - pos;
    const float len = seg.Length();
    const float go = std::min(len, distance);
    const int steps = go > 0 ? static_cast<int>(std::ceil(go / kWindStep)) : 0;
    for (int i = 1; i <= steps; ++i) {
      if (pending) {  // the probe for the place before this one
        WindPhase(transform()->position().xy());
        m_lastKnobPos = transform()->position();
      }
      const float t = go * static_cast<float>(i) / static_cast<float>(steps) / len;
      transform()->SetPosition(i == steps && go == len ? next : pos + seg * t);
      pending = true;
    }
    distance -= go;
    if (go < len || last) break;
    pos = next;
    ++reached;
  }
  trail_.erase(trail_.begin(), trail_.begin() + static_cast<std::ptrdiff_t>(reached));
  if (trail_.empty() && transform()->position() == MovePoint->position()) chaseSpeed_ = 0;
}

bool Rope3D::KnobSettled() const {
  return !MovePoint || (trail_.empty() && transform()->position() == MovePoint->position());
}

float Rope3D::TrailLength() const {
  float length = 0;
  Vec3 at = transform()->position();
  for (const Vec3& p : trail_) {
    length += (p - at).Length();
    at = p;
  }
  return length + (MovePoint->position() - at).Length();
}

// ---- drag ---------------------------------------------------------------------------------

void Rope3D::StartMove() {
  if (!MovePoint) return;
  MovePoint->SetPosition(transform()->position());
  placedTarget_ = MovePoint->position();
  trail_.clear();
  chaseSpeed_ = 0;
  finger_ = transform()->position().xy();
}

void Rope3D::StopMove() {
  StartMove();  // the same: the target under the knob, no route and no finger left over
}

Vec2 Rope3D::ClampToKnobArea(Vec2 p) const {
  return {engine::Clamp(p.x, KnobAreaMin.x, KnobAreaMax.x),
          engine::Clamp(p.y, KnobAreaMin.y, KnobAreaMax.y)};
}

// Sweeps the probe circle from `from` toward `goal`. Where it meets a wall or pin it stops
// just short and slides the rest of the way along the contact (the part into the surface
// dropped); once a slide is done it heads straight for `goal` again, so a knob pulled past a
// pin goes on round it. At most kMaxContacts contacts a step. Every contact and every turn
// back toward the goal is a corner of the trail. Returns where the sweep ended, and whether
// anything stood in the way.
Vec2 Rope3D::SweepTarget(Vec2 from, Vec2 goal, float z, bool* met) {
  Vec2 pos = from;
  Vec2 aim = goal;
  *met = false;
  for (int contacts = 0; contacts < kMaxContacts;) {
    const Vec2 d = aim - pos;
    const float len = d.Length();
    if (len >= 1e-6f) {
      const RaycastHit2D hit = engine::Physics2D::CircleCast(pos, Radius, d, len, m_wallLayerMask);
      if (hit) {
        *met = true;
        ++contacts;
        if (hit.distance <= 0) break;  // already touching: nothing tells which way is free
        const Vec2 n = hit.normal;
        pos = pos + d * (hit.distance / len) + n * kContactGap;
        trail_.push_back(Vec3{pos, z});
        const Vec2 rest = aim - pos;
        const float into = Vec2::Dot(rest, n);
        aim = ClampToKnobArea(into < 0 ? pos + rest - n * into : aim);
        continue;
      }
      pos = aim;
    }
    if (aim == goal) break;
    aim = goal;
    trail_.push_back(Vec3{pos, z});
  }
  return pos;
}

// The finger's place is the sum of its movements since the press. The sum keeps what a wall
// refused, so once the way is clear the knob is back under the finger. A step that a wall or
// pin stops before it gets anywhere changes no flag and no colour.
void Rope3D::Move(Vec2 delta) {
  if (!MovePoint) return;
  finger_ += delta;
  const float z = transform()->position().z;
  const Vec2 from = MovePoint->position().xy();
  Radius = 0.05f;
  const size_t corners = trail_.size();
  // The old target becomes a corner of the route unless the knob is already there.
  if (!(corners == 0 && transform()->position() == MovePoint->position()))
    trail_.push_back(MovePoint->position());
  bool met = false;
  const Vec2 to = SweepTarget(from, ClampToKnobArea(finger_), z, &met);
  if (met && (to - from).Length() < 1e-5f) {
    trail_.resize(corners);
    return;
  }
  if (!trail_.empty() && trail_.back() == Vec3{to, z}) trail_.pop_back();
  MovePoint->SetPosition({to.x, to.y, z});
  placedTarget_ = MovePoint->position();
  chaseSpeed_ = TrailLength() / kCatchUpTime;
  // A finished rope pulled out of its socket shows its knob again.
  if (Knob && !Knob->gameObject()->activeSelf()) Knob->gameObject()->SetActive(true);
  if (m_isChangeColorBySocket) {
    if (IsVaild()) SetRopeNormalColor();
    m_isChangeColorBySocket = false;
  }
  UpdateSocket();
  isComplete_ = false;
  seated_ = false;
}

// ---- winding ------------------------------------------------------------------------------

Vec2 Rope3D::GetLastPos() const {
  if (PinRolls.empty()) return StartPos ? StartPos->position().xy() : Vec2{};
  return PinRolls.back().EndTangent;
}

const std::vector<RaycastHit2D>& Rope3D::RaycastCheck() {
  Vec2 origin = transform()->position().xy();
  Vec2 anchor = GetLastPos();
  Vec2 dir = anchor - origin;
  float dist = dir.Length();
  // The probe keeps only hits on "Wall" out of every layer but "Ignore Raycast"; asking for
  // "Wall" alone gives the same hits in the same order, and the query skips everything else.
  const int mask = m_wallLayerMask & engine::Layers::kAllLayers;
  int n = engine::Physics2D::RaycastNonAlloc(origin, dir, dist, probe_, mask);
  while (n == static_cast<int>(probe_.size())) {  // full: there may be more, grow and ask again
    probe_.resize(probe_.size() * 2);
    n = engine::Physics2D::RaycastNonAlloc(origin, dir, dist, probe_, mask);
  }
  m_hits.clear();
  for (int i = 0; i < n; ++i)
    if (probe_[i].collider && probe_[i].collider->gameObject()->layer() == wallLayer_)
      m_hits.push_back(probe_[i]);
  return m_hits;
}

void Rope3D::WindPhase(Vec2 worldPos) {
  const auto& hits = RaycastCheck();
  if (hits.empty()) return;
  engine::GameObject* parent = ParentOf(hits.front().collider);
  ::Pin* pin = parent ? parent->GetComponent<::Pin>() : nullptr;
  if (!pin) return;  // a plain wall never starts a winding
  Vec2 lastPos = GetLastPos();
  Vec2 c = pin->transform()->position().xy();
  float r = pin->Radius();

  if (PinRolls.empty() || PinRolls.back().Pin.get() != pin) {
    // The pin's physical circle is a little larger than the one ropes wind around (so the
    // probe of a continuing winding always reports its pin); a new winding starts only
    // when the run really cuts the winding circle, or a run that has just unwound would
    // catch the pin again at once and wrap it the wrong way.
    if (DistanceToSegment(c, lastPos, worldPos) >= r) return;
    Vec2 a, b;
    if (!RopeMath::CircleTangents_2(c, r, lastPos, a, b)) return;
    Vec2 from = m_lastKnobPos.xy() - lastPos;
    Vec2 chosen = RopeMath::Angle(from, a - lastPos) > RopeMath::Angle(from, b - lastPos) ? b : a;
    PinRoll w(pin);
    w.clockwise = RopeMath::SignedAngle(from, c - lastPos) > 0;
    w.StartTangent = w.EndTangent = chosen;
    w.StartAngle = w.EndAngle = RopeMath::SignedAngle({0, 1}, chosen - c);
    w.lastTangDir = worldPos - chosen;
    PinRolls.push_back(w);
    OnRollPin(pin);
    return;
  }

  PinRoll& w = PinRolls.back();
  Vec2 a, b;
  if (!RopeMath::CircleTangents_2(c, r, worldPos, a, b)) return;
  float dot = Vec2::Dot(worldPos - a, w.lastTangDir);
  Vec2 chosen = ((dot > 0) != w.clockwise) ? a : b;
  float step = RopeMath::SignedAngle(w.EndTangent - c, chosen - c);
  float oldEnd = w.EndAngle;
  w.EndAngle = oldEnd + step;
  w.EndTangent = chosen;
  w.lastTangDir = worldPos - chosen;
  bool back = (step < 0 && w.StartAngle < oldEnd && w.EndAngle <= w.StartAngle) ||
              (step > 0 && oldEnd < w.StartAngle && w.EndAngle >= w.StartAngle);
  if (back) {
    ::Pin* gone = w.Pin.get();
    PinRolls.pop_back();
    OnUnRollPin(gone);
  }
}

void Rope3D::BuildPath() {
  m_tmp.clear();
  m_tmp.push_back(StartPos ? StartPos->position() : Vec3{});
  for (const PinRoll& w : PinRolls) {
    m_tmp.push_back(Vec3{w.StartTangent, 0});
    float sweep = w.EndAngle - w.StartAngle;
    if (std::abs(sweep) > kArcStep && w.Pin) {
      Vec2 c = w.Pin->transform()->position().xy();
      float step = sweep > 0 ? kArcStep : -kArcStep;
      Vec2 v = w.StartTangent - c;
      float angle = w.StartAngle;
      for (;;) {
        angle += step;
        if ((w.EndAngle > w.StartAngle && angle > w.EndAngle) ||
            (w.EndAngle < w.StartAngle && angle < w.EndAngle))
          break;
        v = RotateCcwDeg(v, step);
        m_tmp.push_back(Vec3{c + v, 0});
      }
    }
    m_tmp.push_back(Vec3{w.EndTangent, 0});
  }
  m_tmp.push_back(transform()->position());
}

void Rope3D::HandOver(bool complete) {
  engine::Transform* tube = Pipe ? Pipe->transform() : nullptr;
  engine::Transform* line = Line ? Line->transform() : nullptr;
  engine::Transform* edge = RopeCollider2D ? RopeCollider2D->transform() : nullptr;
  // Boards place the tube, line and collider where their local space is the world's; such a
  // transform is skipped, which gives exactly what the conversion would.
  if (tube && AtWorldOrigin(tube)) tube = nullptr;
  if (line && AtWorldOrigin(line)) line = nullptr;
  if (edge && AtWorldOrigin(edge)) edge = nullptr;
  auto local = [](engine::Transform* t, Vec3 world) {
    return t ? t->InverseTransformPoint(world) : world;
  };
  path_.assign(m_tmp.begin(), m_tmp.end());
  tubePoints_.clear();
  colliderPoints_.clear();
  if (Pipe && StartPos) tubePoints_.push_back(local(tube, StartPos->position() + Vec3{0, 0, -1}));
  for (Vec3& p : m_tmp) {
    Vec3 world = p;
    if (Line) {
      p = local(line, world);
      p.z = 0;
    }
    if (Pipe) {
      Vec3 t = local(tube, world);
      t.z = 0;
      tubePoints_.push_back(t);
    }
    colliderPoints_.push_back(local(edge, world).xy());
  }
  if (Line) {
    Line->SetPositions(m_tmp);
    if (Line->gameObject()->activeSelf()) Line->gameObject()->SetActive(false);
  }
  if (complete && Pipe)
    tubePoints_.push_back(local(tube, transform()->position() + Vec3{0, 0, -1}));
  if (Pipe) {
    Pipe->points.assign(tubePoints_.begin(), tubePoints_.end());
    Pipe->RenderPipe();
  }
  if (RopeCollider2D) RopeCollider2D->SetPoints(colliderPoints_);
}

void Rope3D::UpdateVisual(Vec2 worldPos, bool complete) {
  WindPhase(worldPos);
  BuildPath();
  HandOver(complete);
  CheckObstacles();
}

bool Rope3D::OwnsPin(const ::Pin* pin) const {
  if (!StartHole || !pin) return false;
  for (const auto& p : StartHole->Pins)
    if (p.get() == pin) return true;
  return false;
}

void Rope3D::OnRollPin(::Pin* pin) {
  bool own = OwnsPin(pin);
  pin->Roll(this, false);
  if (!own) SetRopeInvaildColor();
}

void Rope3D::OnUnRollPin(::Pin* pin) {
  if (!pin) return;
  for (const PinRoll& w : PinRolls)
    if (w.Pin.get() == pin) return;  // still wrapped by an earlier winding
  pin->UnRoll(this, false);
  if (IsVaild()) SetRopeNormalColor();
}

// ---- validity, colours, obstacles and crossings -------------------------------------------

bool Rope3D::IsVaild() const {
  for (const PinRoll& w : PinRolls)
    if (!OwnsPin(w.Pin.get())) return false;
  return true;
}

void Rope3D::SetupColor() {
  Color hole = Color::White();
  if (StartHole && StartHole->Visual && StartHole->Visual->sharedMaterial())
    hole = StartHole->Visual->sharedMaterial()->color;
  if (Knob) {
    auto base = Knob->sharedMaterial();
    knobMat_ = base ? base->Copy() : std::make_shared<engine::Material>();
    knobMat_->color = hole;
    Knob->SetMaterial(knobMat_);
  }
  if (Pipe) {
    pipeMat_ =
        Pipe->pipeMaterial ? Pipe->pipeMaterial->Copy() : std::make_shared<engine::Material>();
    pipeMat_->color = hole;
    Pipe->pipeMaterial = pipeMat_;
  }
  m_knobColor = knobMat_ ? knobMat_->color : hole;
  m_ropeColor = pipeMat_ ? pipeMat_->color : hole;
}

void Rope3D::SetRopeInvaildColor() {
  if (pipeMat_) pipeMat_->color = RopeInvalid();
  if (knobMat_) knobMat_->color = KnobInvalid();
}

void Rope3D::SetRopeNormalColor() {
  if (pipeMat_) pipeMat_->color = m_ropeColor;
  if (knobMat_) knobMat_->color = m_knobColor;
}

Color Rope3D::RopeColor() const {
  return pipeMat_ ? pipeMat_->color : m_ropeColor;
}
Color Rope3D::KnobColor() const {
  return knobMat_ ? knobMat_->color : m_knobColor;
}

void Rope3D::UpdateColor() {
  if (HasObstacle() || IsCrossOtherRope || !IsVaild())
    SetRopeInvaildColor();
  else
    SetRopeNormalColor();
  if (!CheckComplete() && SocketDistance() < kSocketRadius) SetRopeInvaildColor();
}

void Rope3D::CheckObstaclesWithRay(size_t run, Vec2 start, Vec2 end, uint64_t obstaclesVersion,
                                   std::array<RaycastHit2D, kHitBufferSize>& hits) {
  Vec2 dir = end - start;
  float dist = dir.Length();
  // A run that stayed where it was, among obstacles that stayed as they were, meets the
  // same obstacles: only the runs that moved (the last, mostly) are cast again.
  if (run >= obstacleRuns_.size()) obstacleRuns_.resize(run + 1);
  ObstacleRun& kept = obstacleRuns_[run];
  if (kept.start != start || kept.end != end || kept.version != obstaclesVersion) {
    int n = engine::Physics2D::RaycastNonAlloc(start, dir, dist, hits, m_ObstacleLayerMask);
    kept.hits.clear();
    for (int i = 0; i < n; ++i) kept.hits.push_back(hits[i].collider);
    kept.start = start;
    kept.end = end;
    kept.version = obstaclesVersion;
  }
  m_ObstacleHits.insert(m_ObstacleHits.end(), kept.hits.begin(), kept.hits.end());
  float radius = Pipe ? Pipe->pipeRadius : 0.0f;
  // The rope's own edge lies along every run; the cast leaves it out.
  int n = engine::Physics2D::CircleCastNonAlloc(start, radius, dir, dist, hits, m_ropeLayerMask,
                                                RopeCollider2D.get());
  for (int i = 0; i < n; ++i) {
    engine::GameObject* parent = ParentOf(hits[i].collider);
    RopeHole* hole = parent ? parent->GetComponent<RopeHole>() : nullptr;
    Rope3D* rope = hole ? hole->Rope.get() : nullptr;
    if (rope && rope != this) CrossRopes.emplace_back(rope);
  }
}

void Rope3D::CheckObstacles() {
  m_ObstacleHits.clear();
  for (auto& r : CrossRopes) {
    if (!r) continue;
    auto it = std::find(r->CrossRopes.begin(), r->CrossRopes.end(), this);
    if (it != r->CrossRopes.end()) r->CrossRopes.erase(it);
  }
  CrossRopes.clear();

  std::array<RaycastHit2D, kHitBufferSize> hits{};
  const uint64_t obstacles = engine::Physics2D::LayersVersion(m_ObstacleLayerMask);
  Vec2 start = StartPos ? StartPos->position().xy() : Vec2{};
  size_t run = 0;
  for (const PinRoll& w : PinRolls) {
    CheckObstaclesWithRay(run++, start, w.StartTangent, obstacles, hits);
    start = w.EndTangent;
  }
  CheckObstaclesWithRay(run, start, transform()->position().xy(), obstacles, hits);

  auto obstacleOf = [](engine::Collider2D* c) -> Obstacle* {
    engine::GameObject* parent = ParentOf(c);
    return parent ? parent->GetComponent<Obstacle>() : nullptr;
  };
  for (auto& ob : m_Obstacles) {
    if (!ob) continue;
    bool still = std::any_of(m_ObstacleHits.begin(), m_ObstacleHits.end(),
                             [&](engine::Collider2D* c) { return obstacleOf(c) == ob.get(); });
    if (!still) ob->RopeExist(this);
  }
  m_Obstacles.clear();
  for (engine::Collider2D* c : m_ObstacleHits) {
    if (Obstacle* ob = obstacleOf(c)) {
      ob->RopeEnter(this);
      m_Obstacles.emplace_back(ob);
    }
  }

  Stage* stage = rope_seam::CurrentStage();
  if (!stage) {  // a rope tried on its own: only its own list counts
    IsCrossOtherRope = !CrossRopes.empty();
    UpdateColor();
    return;
  }
  for (auto& h : stage->Holes)
    if (Rope3D* r = h ? h->Rope.get() : nullptr) {
      r->crossBefore_ = r->IsCrossOtherRope;
      r->IsCrossOtherRope = false;
    }
  for (auto& h : stage->Holes) {
    if (!h || !h->Rope) continue;
    for (auto& r : h->Rope->CrossRopes) {
      h->Rope->IsCrossOtherRope = true;
      if (r) r->IsCrossOtherRope = true;
    }
  }
  // This rope's colour, and those of the ropes whose crossing this check changed: nothing
  // else another rope's colour depends on moved here (each recolours itself in its own
  // update), so the others are left as they are.
  for (auto& h : stage->Holes)
    if (Rope3D* r = h ? h->Rope.get() : nullptr)
      if (r == this || r->IsCrossOtherRope != r->crossBefore_) r->UpdateColor();
}

// ---- socket and completion ----------------------------------------------------------------

float Rope3D::SocketDistance() const {
  if (!StartHole || !StartHole->Socket) return engine::kMaxFloat;
  return Vec2::Distance(transform()->position().xy(),
                        StartHole->Socket->transform()->position().xy());
}

bool Rope3D::CheckComplete() const {
  if (!StartHole) return true;
  for (const auto& p : StartHole->Pins) {
    bool wound = std::any_of(PinRolls.begin(), PinRolls.end(),
                             [&](const PinRoll& w) { return w.Pin.get() == p.get(); });
    if (!wound) return false;
  }
  return true;
}

void Rope3D::UpdateSocket() {
  if (!StartHole || !StartHole->Socket) return;
  Color c = (CheckComplete() && IsVaild() && !IsCrossOtherRope) ? m_knobColor : KnobInvalid();
  StartHole->Socket->SetColor(c);
  if (SocketDistance() > kSocketRadius)
    StartHole->Socket->CloseSnapAnim();
  else
    StartHole->Socket->ShowSnapAnim();
}

void Rope3D::OnEnterSocket(Vec3 worldPos) {
  bool complete = CheckComplete();
  UpdateSocket();
  seated_ = false;
  if (IsVaild()) {
    const Vec3 seat{worldPos.x, worldPos.y, transform()->position().z};
    transform()->SetPosition(seat);
    // The drag target goes onto the socket too: left where the finger let go, it would ease
    // a finished knob up to 0.6 back off its socket over the next frames.
    if (MovePoint) {
      MovePoint->SetPosition(seat);
      placedTarget_ = seat;
    }
    trail_.clear();
    chaseSpeed_ = 0;
    bool hadObstacle = HasObstacle();
    if (!complete || hadObstacle || IsCrossOtherRope) {
      SetRopeInvaildColor();
      m_isChangeColorBySocket = true;
    } else {
      if (Knob) Knob->gameObject()->SetActive(false);
      if (StartHole && StartHole->Socket) StartHole->Socket->CloseSnapAnim();
    }
    // The tail into the socket stays on every later rebuild until the rope moves again, not
    // just on this one.
    seated_ = complete && !hadObstacle;
    UpdateVisual(transform()->position().xy(), seated_);
  }
  isComplete_ = complete;

  Stage* stage = rope_seam::CurrentStage();
  if (!stage) return;
  for (auto& h : stage->Holes) {
    Rope3D* r = h ? h->Rope.get() : nullptr;
    if (!r || !r->IsComplete() || !r->IsVaild() || r->HasObstacle()) return;
  }
  rope_seam::LevelWon();
}
