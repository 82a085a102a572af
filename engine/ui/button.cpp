/*
 * Pointer events only set two flags; the visual state and tint are worked out from them, and from
 * the canvas groups above, at each request. A click goes through Press, which code can also call,
 * and reaches the button's own listeners before the world-wide ones.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {

void Button::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDisable() {
  // The event system skips disabled components, so the matching up or exit may not arrive; stale
  // flags would show the button pressed when enabled again.
  pointerDown_ = false;
  pointerInside_ = false;
}

bool Button::IsInteractable() const {
  return interactable && CanvasGroup::AllowsInteraction(gameObject());
}

Button::State Button::state() const {
  if (!IsInteractable()) return State::Disabled;
  // Both flags are needed: sliding off while held shows Normal, and sliding back shows Pressed
  // again.
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Hover;
  return State::Normal;
}

Color Button::TintColor() const {
  if (transition != Transition::ColorTint) return Color::White();
  Color c = colors.normalColor;
  switch (state()) {
    case State::Hover:
      c = colors.highlightedColor;
      break;
    case State::Pressed:
      c = colors.pressedColor;
      break;
    case State::Disabled:
      c = colors.disabledColor;
      break;
    case State::Normal:
      break;
  }
  return c * colors.colorMultiplier;
}

void Button::Press() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  onClick.Invoke();
  world().Get<ButtonClicks>().onClick.Invoke(*this);
}

void Button::OnPointerDown(const PointerEventData&) {
  pointerDown_ = true;
}
void Button::OnPointerUp(const PointerEventData&) {
  pointerDown_ = false;
}
void Button::OnPointerClick(const PointerEventData&) {
  Press();
}
void Button::OnPointerEnter(const PointerEventData&) {
  pointerInside_ = true;
}
void Button::OnPointerExit(const PointerEventData&) {
  pointerInside_ = false;
}

}  // namespace engine
