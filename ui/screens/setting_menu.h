#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
}

// A stand-alone settings panel with the main screen's open and close logic. The template
// binds the end of the panel's animation to OnSettingAnimFinished.
class SettingMenu : public engine::Component {
 public:
  engine::Ptr<engine::Animator> Anim;
  bool m_settingClose = true;
  bool m_settingAniming = false;

  void ClickSetting();
  void OnSettingAnimFinished() { m_settingAniming = false; }

 protected:
  void OnEnable() override { CloseSetting(); }
  void OnDisable() override { CloseSetting(); }

 private:
  void CloseSetting();
};
