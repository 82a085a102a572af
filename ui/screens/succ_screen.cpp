/*
 * Fills the popup of a won level and leads on to the next one. Start writes the level line, calls
 * RefreshScore and spawns the result effect; OnDestroy has to remove that effect itself, since it
 * does not sit under the screen. Level, score and record flag come from GamePlay, and without it
 * these steps do nothing.
 */
#include "ui/screens/succ_screen.h"

#include <string>

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/prefab.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"

void SuccScreen::Start() {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  if (engine::Text* t = LevelText)
    t->text = "Level " + std::to_string(play->CurrentLevel()) + " Passed!";
  RefreshScore();
  // In the scene, not under the UI: the effect plays in the world where its template puts it.
  m_fx = engine::Instantiate(play->ResultParticlePrefab);
}

void SuccScreen::RefreshScore() {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  if (engine::Text* t = ScoreText) t->text = std::to_string(play->Score());
  engine::Text* best = BestScoreText;
  // Both branches set the badge and the best-score text, so a repeated call after the flag has
  // changed leaves just one of them showing.
  if (play->IsNewRecord) {
    if (best) best->gameObject()->SetActive(false);
    if (engine::GameObject* badge = NewRecord) badge->SetActive(true);
  } else {
    if (best) {
      best->gameObject()->SetActive(true);
      best->text = "Best Record: " + std::to_string(GGame::Game::User().BestScore.Value());
    }
    if (engine::GameObject* badge = NewRecord) badge->SetActive(false);
  }
}

void SuccScreen::ClickNextLevel() {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  // Read before NextLevel moves on, so the ad event reports the level just passed.
  const int level = play->CurrentLevel();
  Ads* ads = Ads::Instance;
  if (ads && ads->CanPlayInterstitial()) {
    engine::Log::Info("Play ads");
    ads->ShowInterstitial([level](bool isReqSucc, bool) {
      if (!isReqSucc) return;
      if (Ads* a = Ads::Instance) a->PlayedInterstitialAds();
      if (GAWrapper* ga = GAWrapper::Instance) ga->PE_SuccessPageInterstitialOnClickNext(level);
    });
  }
  // The next level does not wait for the ad; a served interstitial covers it.
  play->NextLevel();
}

void SuccScreen::OnDestroy() {
  UISingletonScreen<SuccScreen>::OnDestroy();
  if (engine::GameObject* fx = m_fx) world().Destroy(fx);
}
