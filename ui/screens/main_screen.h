#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "framework/notification.h"

namespace engine {
class Animator;
}
namespace GGame {
class AnimationEvent;
}

// The resident main screen: a press anywhere on it plays the stored level; its settings
// button slides the settings panel open and shut. The panel is shut whenever the screen is
// shown or hidden.
class MainScreen : public engine::Component, public engine::IPointerDownHandler {
 public:
  engine::Ptr<engine::GameObject> Guide;  // kept for the template; nothing uses it
  engine::Ptr<engine::Animator> SettingAnimator;
  engine::Ptr<GGame::AnimationEvent> SettingAnimEvent;
  bool NeedClickToStart = true;  // cleared when play starts; nothing reads it
  bool m_settingClose = true;
  bool m_settingAniming = false;

  void ClickSetting();
  void OnSettingAnimFinished() { m_settingAniming = false; }
  void OnPointerDown(const engine::PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override { CloseSetting(); }
  void OnDisable() override { CloseSetting(); }
  void OnDestroy() override;

 private:
  void CloseSetting();
  GGame::HandlerId animEnd_{};
};
