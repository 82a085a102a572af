#pragma once
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/prefab.h"

namespace engine {
class RectTransform;
}
class CoinUI;
class MainScreen;
class GameScreen;
class TouchPad;
class SkinReward;

// Owns the screen layout: the resident HUD and main screen, the input surface and the popup
// layer where popup screens are created from templates and destroyed again.
class UIManager : public engine::Component {
 public:
  engine::Ptr<CoinUI> CoinUi;
  static inline engine::Ptr<UIManager> Instance;  // null once it is destroyed
  engine::Ptr<engine::RectTransform> Top;
  engine::Ptr<engine::RectTransform> Popup;
  engine::Ptr<engine::RectTransform> ScoreTipRoot;
  engine::Ptr<::MainScreen> MainScreen;
  engine::Ptr<::GameScreen> GameScreen;
  engine::Ptr<::TouchPad> TouchPad;
  engine::PrefabRef GuideScreenPrefab;
  engine::PrefabRef SuccScreenPrefab;
  engine::PrefabRef FailScreenPrefab;
  engine::PrefabRef ReviveScreenPrefab;
  engine::PrefabRef PausedScreenPrefab;
  engine::PrefabRef SkinRewardPrefab;
  engine::PrefabRef ScoreTipPrefab;

  void SetScore(int score);
  void SetProgresss(float p);
  void ResetGameScreen(int levelNum, float progress, int score);
  void ShowHallUI();
  void ShowGameUI();
  void ShowResultUI();
  void ShowReviveUI();
  void ShowFailUI();
  void ShowSuccScreen();
  void ShowPausedScreen();
  void ShowGuideScreen();
  SkinReward* ShowSkinReward();

 protected:
  void Awake() override;

 private:
  void ClearPopups();
  engine::GameObject* CreatePopup(const engine::PrefabRef& prefab);
};
