/*
 * Keeps a flat ribbon wound round pins as a stack of columns, with the start post at the bottom.
 * Each update casts a ray from the free end towards the last column, pushes, winds or pops a
 * column by what it strikes, then draws the path. The helpers read the last column unchecked and
 * rely on UpdateRope to return early when there is none.
 */
#include "render/rope_end.h"

#include <cmath>

#include "engine/core/layers.h"
#include "engine/physics/collider2d.h"
#include "rope/rope_math.h"

using engine::Vec2;
using engine::Vec3;

// Both points begin equal, which matches a wrap angle of zero. The object's position is copied, so
// a later move of it is not followed.
Column::Column(engine::GameObject* obj, Vec3 startPoint)
    : gameObject(obj),
      columnWorldPos(obj->transform()->position()),
      startWorldPos(startPoint),
      preTangentWorldPos(startPoint),
      Radius(0.1f) {}

Column::Column(engine::Component* pinComponent, float pinRadius, Vec3 startPoint)
    : gameObject(pinComponent->gameObject()),
      pin(pinComponent),
      columnWorldPos(pinComponent->transform()->position()),
      startWorldPos(startPoint),
      preTangentWorldPos(startPoint),
      Radius(pinRadius) {}

void RopeEnd::Awake() {
  EnsureStartColumn();
}

// Does nothing once a column exists; every update calls it again, so a ropeStart set after Awake
// still gets its post.
void RopeEnd::EnsureStartColumn() {
  if (!columns.empty() || !ropeStart) return;
  columns.emplace_back(ropeStart->gameObject(), ropeStart->position());
}

void RopeEnd::Probe(Vec2 freeEnd) {
  m_hits.clear();
  const Column& last = columns.back();
  Vec2 target = (columns.size() > 1 ? last.preTangentWorldPos : last.startWorldPos).xy();
  Vec2 toTarget = target - freeEnd;
  static const int kWall = engine::Layers::NameToLayer("Wall");
  for (const auto& hit : engine::Physics2D::RaycastAll(freeEnd, toTarget, toTarget.Length(),
                                                       engine::Layers::kAllLayers)) {
    if (hit.collider && hit.collider->gameObject()->layer() == kWall) m_hits.push_back(hit);
  }
}

void RopeEnd::AdvanceLastWrap(Vec2 freeEnd) {
  Column& last = columns.back();
  Vec2 c = last.columnWorldPos.xy();
  newTangentP = Vec3(RopeMath2::CalcTangent(c, freeEnd, last.Radius, last.preTangentWorldPos.xy()));
  float d = RopeMath2::RadTwoPOnR(last.preTangentWorldPos.xy(), newTangentP.xy(), c);
  // A change of sign drops the column: 0.3 with a step of -0.5 gives 0.3 * -0.2, below zero. A
  // fresh wrap at 0 gives a product of 0, so its first step may go either way. Both callers make
  // sure the last column is a pin, so the start post stays.
  if (last.rad * (last.rad + d) < 0) {  // the wrap would turn back past its start
    columns.pop_back();
    return;
  }
  last.rad += d;
  last.preTangentWorldPos = newTangentP;
}

void RopeEnd::UpdateRope() {
  EnsureStartColumn();
  if (columns.empty()) return;  // no start to run back to
  const Vec2 freeEnd = transform()->position().xy();
  if (Line) Line->clear();
  Probe(freeEnd);

  if (m_hits.empty()) {
    if (columns.size() > 1) AdvanceLastWrap(freeEnd);
  } else {
    const engine::RaycastHit2D& hit = m_hits.front();
    engine::GameObject* colliderObj = hit.collider->gameObject();
    engine::GameObject* parent = colliderObj->parentObject();
    float radius = 0;
    engine::Component* pin = (parent && FindPin) ? FindPin(parent, radius) : nullptr;
    // A plain wall wraps nothing.
    if (pin) {
      if (pin != columns.back().pin.get()) {
        Vec2 start = RopeMath2::CalcTangent(colliderObj->transform()->position().xy(), freeEnd,
                                            radius, hit.point);
        columns.emplace_back(pin, radius, Vec3(start));
      } else {
        AdvanceLastWrap(freeEnd);
      }
    }
  }

  // Wraps of about 5.78 radians or more skip this test. Below that, b points from the centre to
  // the middle of the wrapped arc: a wrap of 1 turns the start radius by 0.5.
  if (columns.size() > 1 &&
      std::fabs(static_cast<double>(columns.back().rad)) < 2 * 3.141592653589793 - 0.5) {
    const Column& last = columns.back();
    const Column& prev = columns[columns.size() - 2];
    Vec2 b = RopeMath2::RotateVec2((last.startWorldPos - last.columnWorldPos).xy(), last.rad * 0.5f)
                 .Normalized();
    Vec2 p = (prev.preTangentWorldPos - last.startWorldPos).xy().Normalized();
    // The previous run now leaves on the wrapped side: the ribbon has slipped off.
    if (Vec2::Dot(b, p) > 0) columns.pop_back();
  }
  Draw(freeEnd);
}

void RopeEnd::Draw(Vec2 freeEnd) {
  LineMesh* line = Line;
  if (!line) return;
  const float half = lineWidth / 2;
  line->Width = lineWidth;
  line->moveTo(freeEnd);
  line->AddLinePoint(freeEnd);
  // Stops before index 0, the start post, which gets no arc. On an empty list size() - 1 would
  // wrap round to a huge index.
  for (size_t i = columns.size() - 1; i >= 1; --i) {
    const Column& col = columns[i];
    Vec3 edge =
        col.preTangentWorldPos + (col.preTangentWorldPos - col.columnWorldPos).Normalized() * half;
    edge.z = 0;
    line->lineTo(edge);
    line->AddLinePoint(col.preTangentWorldPos.xy());
    // The stroke's middle runs half a width outside the column, so its inner edge lies on it:
    // radius 0.5 and width 1 give 1.0.
    const float ringRadius = col.Radius + half;
    if (std::fabs(static_cast<double>(col.rad)) >= 2 * 3.141592653589793) {
      const bool cw = col.rad <= 0;
      line->circle(col.columnWorldPos, ringRadius, cw ? 6.2831855f : 0, cw ? 0 : 6.2831855f, cw);
      line->moveTo(col.startWorldPos.xy());
      line->AddLinePoint(col.startWorldPos.xy());
    } else if (col.rad != 0) {
      float startRad =
          RopeMath2::RadOnePointOnCircle(col.preTangentWorldPos.xy(), col.columnWorldPos.xy());
      line->circle(col.columnWorldPos, ringRadius, startRad, startRad + col.rad, col.rad < 0);
    }
    Vec3 back = col.startWorldPos + (col.startWorldPos - col.columnWorldPos).Normalized() * half;
    line->moveTo(back.xy());
    line->AddLinePoint(col.startWorldPos.xy());
  }
  Vec3 start = ropeStart ? ropeStart->position() : columns.front().startWorldPos;
  line->lineTo(start);
  line->AddLinePoint(start.xy());
  line->stroke();
}
