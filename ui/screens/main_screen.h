#pragma once
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

// The resident main screen: a press anywhere on it starts play. The settings panel arrives
// with the main screen's own work.
class MainScreen : public engine::Component, public engine::IPointerDownHandler {
 public:
  bool NeedClickToStart = true;  // cleared when play starts; nothing reads it
  bool m_settingClose = true;
  bool m_settingAniming = false;

  void OnPointerDown(const engine::PointerEventData& e) override;
};
