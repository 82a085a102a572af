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

  transform()->SetPosition(transform()->position() + Vec3{InitOffset.x, InitOffset.y, 0});
  Vec3 knob = transform()->position();
  if (MovePoint) MovePoint->SetPosition(knob);
  m_lastKnobPos = knob;
  SetupColor();
}

void Rope3D::Start() {
  SetupColor();
  UpdateVisual(transform()->position().xy(), false);
}

void Rope3D::Update() {
  if (MovePoint) {
    float step = MoveSpeed * world().time().deltaTime;
    transform()->SetPosition(
        Vec3::MoveTowards(transform()->position(), MovePoint->position(), step));
  }
  UpdateVisual(transform()->position().xy(), false);
  m_lastKnobPos = transform()->position();
}

// ---- drag ---------------------------------------------------------------------------------

void Rope3D::StartMove() {
  if (MovePoint) MovePoint->SetPosition(transform()->position());
}

void Rope3D::Move(Vec2 delta) {
  if (!MovePoint) return;
  Vec3 target = MovePoint->position() + Vec3{delta.x, delta.y, 0};
  Radius = 0.05f;
  if (engine::Physics2D::CircleCast(MovePoint->position().xy(), Radius, delta, delta.Length(),
                                    m_wallLayerMask))
    return;  // a wall in the way: the step is refused
  MovePoint->SetPosition({target.x, target.y, transform()->position().z});
  if (m_isChangeColorBySocket) {
    if (IsVaild()) SetRopeNormalColor();
    m_isChangeColorBySocket = false;
  }
  UpdateSocket();
  isComplete_ = false;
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

void Rope3D::CheckObstaclesWithRay(Vec2 start, Vec2 end,
                                   std::array<RaycastHit2D, kHitBufferSize>& hits) {
  Vec2 dir = end - start;
  float dist = dir.Length();
  int n = engine::Physics2D::RaycastNonAlloc(start, dir, dist, hits, m_ObstacleLayerMask);
  for (int i = 0; i < n; ++i) m_ObstacleHits.push_back(hits[i].collider);
  float radius = Pipe ? Pipe->pipeRadius : 0.0f;
  n = engine::Physics2D::CircleCastNonAlloc(start, radius, dir, dist, hits, m_ropeLayerMask);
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
  Vec2 start = StartPos ? StartPos->position().xy() : Vec2{};
  for (const PinRoll& w : PinRolls) {
    CheckObstaclesWithRay(start, w.StartTangent, hits);
    start = w.EndTangent;
  }
  CheckObstaclesWithRay(start, transform()->position().xy(), hits);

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
    if (h && h->Rope) h->Rope->IsCrossOtherRope = false;
  for (auto& h : stage->Holes) {
    if (!h || !h->Rope) continue;
    for (auto& r : h->Rope->CrossRopes) {
      h->Rope->IsCrossOtherRope = true;
      if (r) r->IsCrossOtherRope = true;
    }
  }
  for (auto& h : stage->Holes)
    if (h && h->Rope) h->Rope->UpdateColor();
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
  if (IsVaild()) {
    Vec3 knob = transform()->position();
    transform()->SetPosition({worldPos.x, worldPos.y, knob.z});
    bool hadObstacle = HasObstacle();
    if (!complete || hadObstacle || IsCrossOtherRope) {
      SetRopeInvaildColor();
      m_isChangeColorBySocket = true;
    } else {
      if (Knob) Knob->gameObject()->SetActive(false);
      if (StartHole && StartHole->Socket) StartHole->Socket->CloseSnapAnim();
    }
    UpdateVisual(transform()->position().xy(), complete && !hadObstacle);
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
