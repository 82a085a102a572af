/*
 * Describes the hall part of the UI as JSON: panels, toggles, coins, the guide and the skin offer.
 * HallDump looks up the UI manager and the screens and hands them to the small helpers, which only
 * read. Whatever does not exist at the moment is written as null under its usual key.
 */
#include "app/sim/sim_hall.h"

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/gfx/sprite.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/screens/guide_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/setting_menu.h"
#include "ui/skin_reward.h"
#include "ui/ui_manager.h"
#include "ui/widgets/coin_ui.h"
#include "ui/widgets/sound_button.h"
#include "ui/widgets/vibrator_button.h"

namespace sim {

namespace {

using nlohmann::json;

// The close flag gives the direction and the animing flag whether the panel is still moving:
// (true, true) is "closing", (false, false) is "open".
const char* PanelState(bool close, bool animing) {
  if (close) return animing ? "closing" : "closed";
  return animing ? "opening" : "open";
}

// "on" or "off" as the toggle's picture shows it.
template <class Toggle>
json Shows(const engine::GameObject* root) {
  const Toggle* t = root ? root->GetComponentInChildren<Toggle>(true) : nullptr;
  if (!t || !t->img) return nullptr;
  const engine::SpriteRef shown = t->img->sprite;
  // The shown sprite must be set before it is compared; otherwise an empty picture would match an
  // empty onSprite and count as "on".
  if (shown && shown == t->onSprite) return "on";
  if (shown && shown == t->offSprite) return "off";
  return nullptr;
}

// Null counts as inactive, so callers can pass optional objects straight in.
bool Active(const engine::GameObject* o) {
  return o && o->activeInHierarchy();
}

json Guide() {
  const GuideScreen* g = GuideScreen::Instance;
  if (!g) return nullptr;
  json steps = json::array(), fingers = json::array();
  for (int i = 0; i < 2; ++i) {
    steps.push_back(Active(g->Step(i)));
    fingers.push_back(Active(g->Finger(i)));
  }
  return {{"step", g->m_step}, {"steps", steps}, {"fingers", fingers}};
}

json Reward(const UIManager& ui) {
  if (!ui.Popup) return nullptr;
  for (engine::Transform* t : ui.Popup->transform()->children()) {
    const engine::GameObject* o = t->gameObject();
    const SkinReward* r = o->GetComponent<SkinReward>();
    // Skips popups of other kinds and an offer already being destroyed; the first live offer is
    // the one reported.
    if (!r || o->destroyPending()) continue;
    const engine::Image* icon = r->Icon;
    const engine::Text* text = r->LevelText;
    return {{"skin", r->m_skinId},
            {"picture", icon && icon->sprite ? json(icon->sprite->texture) : json(nullptr)},
            {"text", text ? text->text : ""},
            {"cancel", Active(r->BtnCancel)},
            {"networkFail", Active(r->NetworkFail)}};
  }
  return nullptr;
}

}  // namespace

json HallDump() {
  json h;
  const UIManager* ui = UIManager::Instance;
  const MainScreen* main = ui ? ui->MainScreen.get() : nullptr;
  // A default json() is null, which tells a missing screen apart from a closed panel.
  h["settings"] = main ? json(PanelState(main->m_settingClose, main->m_settingAniming)) : json();
  h["volume"] = engine::Audio::MasterVolume();
  const engine::GameObject* mainObj = main ? main->gameObject() : nullptr;
  h["sound"] = Shows<SoundButton>(mainObj);
  h["vibrator"] = Shows<VibratorButton>(mainObj);
  const CoinUI* coins = ui ? ui->CoinUi.get() : nullptr;
  h["coins"] = coins && coins->CoinNum ? json(coins->CoinNum->text) : json();
  const PausedScreen* paused = PausedScreen::Instance;
  const SettingMenu* menu = paused ? paused->GetComponent<SettingMenu>() : nullptr;
  h["pauseSettings"] =
      menu ? json(PanelState(menu->m_settingClose, menu->m_settingAniming)) : json();
  h["guide"] = Guide();
  h["skinReward"] = ui ? Reward(*ui) : json();
  return h;
}

}  // namespace sim
