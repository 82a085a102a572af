/*
 * Start lines up the ends and the object at one height; Update then moves the object toward the
 * current target and flips `Forward` on arrival.
 */
#include "fx/item_move.h"

#include "engine/core/world.h"
#include "engine/math/mathf.h"

void ItemMove::Start() {
  engine::Transform* s = StartPoint;
  engine::Transform* e = EndPoint;
  if (!s || !e) return;
  const engine::Vec3 pos = transform()->position();
  const float y = pos.y;
  engine::Vec3 sp = s->position();
  engine::Vec3 ep = e->position();
  s->SetPosition({sp.x, y, sp.z});
  e->SetPosition({ep.x, y, ep.z});
  sp = s->position();
  ep = e->position();
  // The place on the path comes from x alone: from 2 to 6, an object at 5 gets 0.75. Equal x would
  // divide by zero, so the object goes to the start.
  const float t = sp.x == ep.x ? 0.0f : engine::Clamp01((pos.x - sp.x) / (ep.x - sp.x));
  const engine::Vec3 p = sp + (ep - sp) * t;
  transform()->SetPosition({p.x, y, p.z});
}

void ItemMove::Update() {
  if (!Move) return;
  engine::Transform* target = Forward ? EndPoint.get() : StartPoint.get();
  if (!target) return;
  const engine::Vec3 to = target->position();
  const engine::Vec3 from = transform()->position();
  const float d = engine::Vec3::Distance(from, to);
  const float step = world().time().deltaTime * Speed;
  transform()->SetPosition(engine::Vec3::MoveTowards(from, to, step));
  // The step reached the target; any distance left over is dropped.
  if (step >= d) Forward = !Forward;
}
