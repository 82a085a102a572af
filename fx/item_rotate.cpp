/*
 * Keeps its own yaw and rereads only x and z from the transform.
 */
#include "fx/item_rotate.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"

void ItemRotate::Start() {
  m_value = transform()->localEulerAngles().y;
}

void ItemRotate::Update() {
  if (!Rotate) return;
  float v = m_value + world().time().deltaTime * Speed;
  // Takes off one turn: 355 plus 10 becomes 5.
  if (v > 360) v -= 360;
  m_value = v;
  const engine::Vec3 e = transform()->localEulerAngles();
  transform()->SetLocalEulerAngles({e.x, m_value, e.z});
}
