#pragma once
#include "engine/ui/pointer_events.h"
#include "ui/ui_screen.h"

// Freezes game time while open and ends a drag it comes in on; a click on it closes it.
class PausedScreen : public UISingletonScreen<PausedScreen>, public engine::IPointerClickHandler {
 public:
  void OnPointerClick(const engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
};
