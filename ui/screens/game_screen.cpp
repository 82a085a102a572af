#include "ui/screens/game_screen.h"

#include <string>

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "fx/vibrator.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "ui/widgets/progress_ui.h"

void GameScreen::Awake() {
  SetLevel(1);
  SetProgresss(0);
}

float GameScreen::Now() const {
  return static_cast<float>(world().time().time);
}

void GameScreen::SetLevel(int lv) {
  if (ProgressUI* p = Progress) p->SetLevel(lv);
  if (engine::Text* t = LevelText) t->text = "LEVEL " + std::to_string(lv);
}

void GameScreen::SetProgresss(float p) {
  if (ProgressUI* ui = Progress) ui->SetProgresss(p);
}

void GameScreen::Update() {
  // Game time: the check stands still while paused. For 2 s after a skip press the button
  // stays hidden; then availability is polled at most every half second.
  const float now = Now();
  if (now - m_lastClickSkipTime > 2.0f && now - m_lastCheckVideoTime > 0.5f) {
    UpdateSkipButton();
    m_lastCheckVideoTime = now;
  }
}

void GameScreen::OnDisable() {
  // Hiding the HUD ends the feedback routine; forget it so feedback works again later.
  cor = {};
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

void GameScreen::OnClickReset() {
  engine::Log::Info("reset game");
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  if (GAWrapper* ga = GAWrapper::Instance) ga->PE_ResetClick(play->CurrentLevel());
  play->ResetCount += 1;
  play->Restart();
  if (engine::Animator* anim = ResetAnim) anim->Play("Retry");
}

void GameScreen::OnClickSkip() {
  m_lastClickSkipTime = Now();
  if (engine::GameObject* b = SkipButton) b->SetActive(false);
  Ads* ads = Ads::Instance;
  if (!ads) return;
  ads->ShowRewardedVideo(
      [](bool isReqSucc, bool isRewarded) {
        // A video that failed or was closed early changes nothing; the periodic check
        // brings the button back.
        if (!isReqSucc || !isRewarded) return;
        GamePlay* play = GamePlay::Instance;
        Ads* a = Ads::Instance;
        if (!play || !a) return;
        a->LastRewardVideoLevel = play->CurrentLevel();
        ::User& user = GGame::Game::User();
        user.SetLevelNum(NextLevelNum(user.LevelNum()));
        play->NextLevel();
      },
      AdPlacement::SkipReward);
}

void GameScreen::OnScoreChanged() {
  if (cor || !gameObject()->activeInHierarchy()) return;
  Vibrator::ImpactLight();
  cor = StartRoutine(ScaleCh());
}

engine::Routine GameScreen::ScaleCh() {
  co_await engine::WaitSeconds{0.05f};
  cor = {};
}
