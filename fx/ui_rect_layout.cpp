/*
 * Moves a rectangle's top edge down once, at Awake, when the device has a notch.
 */
#include "fx/ui_rect_layout.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "framework/device_util.h"

void UIRectLayout::Awake() {
  if (!GGame::DeviceUtil::IsIphoneXDevice()) return;
  engine::RectTransform* rect = GetComponent<engine::RectTransform>();
  // Only a rectangle whose right anchor is at 1 is moved.
  if (!rect || rect->anchorMax().x != 1) return;
  const engine::Vec2 max = rect->offsetMax();
  // A top offset of 0 becomes -44; the right offset is kept.
  rect->SetOffsetMax({max.x, max.y - kNotchInset});
}
