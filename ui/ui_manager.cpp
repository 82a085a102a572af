/*
 * Switches between the hall, game and result layouts by activating resident screens, and creates
 * popups under the Popup layer. The three layout methods also empty that layer, so a popup has to
 * be opened after the layout change to survive it. Resident screens are only hidden and keep their
 * state; popups are destroyed.
 */
#include "ui/ui_manager.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/guide_screen.h"
#include "ui/screens/main_screen.h"
#include "ui/screens/paused_screen.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_reward.h"
#include "ui/touch_pad.h"

namespace {
void Show(engine::Component* c, bool shown) {
  if (c) c->gameObject()->SetActive(shown);
}
}  // namespace

void UIManager::Awake() {
  // The first live manager wins: a later copy destroys its own object and leaves Instance alone.
  if (UIManager* live = Instance; live && live != this) {
    world().Destroy(gameObject());
    return;
  }
  Instance = this;
}

void UIManager::SetScore(int score) {
  GameScreen->SetScore(score);
}

void UIManager::SetProgresss(float p) {
  GameScreen->SetProgresss(p);
}

void UIManager::ResetGameScreen(int levelNum, float progress, int score) {
  GameScreen->SetLevel(levelNum);
  GameScreen->SetProgresss(progress);
  GameScreen->SetScore(score);
}

void UIManager::ShowHallUI() {
  Show(GameScreen, false);
  Show(MainScreen, true);
  Show(TouchPad, true);
  ClearPopups();
}

void UIManager::ShowGameUI() {
  Show(GameScreen, true);
  Show(MainScreen, false);
  Show(TouchPad, true);
  ClearPopups();
  // The main screen is inactive by now but still exists, so its flag can be cleared.
  MainScreen->NeedClickToStart = false;
}

// GameScreen is left as it is here; ShowFailUI and ShowSuccScreen hide it themselves.
void UIManager::ShowResultUI() {
  Show(MainScreen, false);
  Show(TouchPad, false);
  ClearPopups();
}

void UIManager::ShowReviveUI() {}

void UIManager::ShowFailUI() {
  Show(GameScreen, false);
  // A repeated call while the popup is alive adds no second one.
  if (!FailScreen::Instance) CreatePopup(FailScreenPrefab);
}

void UIManager::ShowSuccScreen() {
  Show(GameScreen, false);
  if (!SuccScreen::Instance) CreatePopup(SuccScreenPrefab);
}

void UIManager::ShowPausedScreen() {
  if (!PausedScreen::Instance) CreatePopup(PausedScreenPrefab);
}

void UIManager::ShowGuideScreen() {
  CreatePopup(GuideScreenPrefab);
}

SkinReward* UIManager::ShowSkinReward() {
  engine::GameObject* o = CreatePopup(SkinRewardPrefab);
  // Null means that no popup was created or that its root has no SkinReward; SkinRewardOffer then
  // records no offer.
  return o ? o->GetComponent<SkinReward>() : nullptr;
}

void UIManager::ClearPopups() {
  // Copy first: the child list is the popup layer's own.
  std::vector<engine::Transform*> children = Popup->transform()->children();
  for (engine::Transform* c : children) world().Destroy(c->gameObject());
}

engine::GameObject* UIManager::CreatePopup(const engine::PrefabRef& prefab) {
  return engine::Instantiate(prefab, Popup->transform(), false);
}
