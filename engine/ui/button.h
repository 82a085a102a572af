#pragma once
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/math/color.h"
#include "engine/ui/graphic.h"
#include "engine/ui/listeners.h"
#include "engine/ui/pointer_events.h"

namespace engine {

// A pressable widget. Clicks arrive through the event system from its own graphic or any
// graphic below it in the hierarchy.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  enum class State { Normal, Hover, Pressed, Disabled };
  enum class Transition { None, ColorTint };
  struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // for the front end's blend between tints
  };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // The graphic the tint applies to; the graphic on the same object when left empty.
  Ptr<Graphic> targetGraphic;
  Listeners<> onClick;

  // Off when the button or a canvas group above it is not interactable.
  bool IsInteractable() const;
  State state() const;
  // The tint the front end multiplies into the target graphic's colour.
  Color TintColor() const;
  // Runs the click listeners as a click would (nothing when not interactable or inactive).
  void Press();

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerClick(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

// Every click any button of the world takes, told after that button's own listeners: what
// all buttons do alike (the tap sound) listens here once rather than on each button.
class ButtonClicks final : public Service {
 public:
  Listeners<Button&> onClick;
};

}  // namespace engine
