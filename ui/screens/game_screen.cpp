#include "ui/screens/game_screen.h"

#include <string>

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/game_play.h"

void GameScreen::Awake() {
  SetLevel(1);
  SetProgresss(0);
}

void GameScreen::SetLevel(int lv) {
  if (engine::Text* t = LevelText) t->text = "LEVEL " + std::to_string(lv);
}

void GameScreen::Update() {
  const float now = world().time().time;
  if (now - m_lastClickSkipTime > 2.0f && now - m_lastCheckVideoTime > 0.5f) {
    UpdateSkipButton();
    m_lastCheckVideoTime = now;
  }
}

void GameScreen::UpdateSkipButton() {
  GamePlay* play = GamePlay::Instance;
  Ads* ads = Ads::Instance;
  const bool possible = play && play->CurrentLevel() >= 3 && GAWrapper::ShowAd() && ads &&
                        ads->IsRewardedVideoReady(AdPlacement::SkipReward);
  engine::GameObject* button = SkipButton;
  if (!button) return;
  if (possible != button->activeSelf()) button->SetActive(possible);
}
