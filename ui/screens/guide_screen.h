#pragma once
#include "engine/ui/pointer_events.h"
#include "ui/ui_screen.h"

// A tutorial popup that passes presses and releases on to the gameplay controller. Its
// guide visuals arrive with the tutorial's own work.
class GuideScreen : public UISingletonScreen<GuideScreen>,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler {
 public:
  static inline bool IsEnterGame = false;
  bool IsDestroyed = false;
  int m_step = 0;

  void OnPointerDown(const engine::PointerEventData& e) override;
  void OnPointerUp(const engine::PointerEventData& e) override;

 protected:
  void OnDestroy() override;
};
