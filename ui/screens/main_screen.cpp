/*
 * Hands presses on the main screen to GamePlay and works the settings panel through the shared
 * setting_panel functions, with the animation's end event unlocking it.
 */
#include "ui/screens/main_screen.h"

#include "engine/ui/animator.h"
#include "framework/animation_event.h"
#include "game/game_play.h"
#include "ui/screens/setting_panel.h"

void MainScreen::Awake() {
  if (GGame::AnimationEvent* e = SettingAnimEvent)
    animEnd_ = e->onAnimFinished.Add([this] { OnSettingAnimFinished(); });
}

void MainScreen::OnDestroy() {
  // The handler captures this screen, so it must not outlive it.
  if (GGame::AnimationEvent* e = SettingAnimEvent) e->onAnimFinished.Remove(animEnd_);
}

void MainScreen::CloseSetting() {
  setting_panel::Close(SettingAnimator, m_settingClose, m_settingAniming);
}

void MainScreen::ClickSetting() {
  setting_panel::Click(SettingAnimator, m_settingClose, m_settingAniming);
}

void MainScreen::OnPointerDown(const engine::PointerEventData&) {
  if (GamePlay* g = GamePlay::Instance) g->Play();
}
