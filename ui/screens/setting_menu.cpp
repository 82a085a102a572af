/*
 * Passes its own animator and two flags to the shared setting_panel logic.
 */
#include "ui/screens/setting_menu.h"

#include "ui/screens/setting_panel.h"

void SettingMenu::CloseSetting() {
  setting_panel::Close(Anim, m_settingClose, m_settingAniming);
}

void SettingMenu::ClickSetting() {
  setting_panel::Click(Anim, m_settingClose, m_settingAniming);
}
