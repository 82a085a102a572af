#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

// The full-screen input surface: the only route by which touches on the play field reach
// the gameplay controller. Sits on an object with a full-screen graphic.
class TouchPad : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IDragHandler {
 public:
  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;
  void OnDrag(const engine::PointerEventData& e) override;
};
