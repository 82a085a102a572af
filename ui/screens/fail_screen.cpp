/*
 * Runs the popup of a lost level: Show lays out either the revive offer with its countdown or the
 * plain restart choice, and a countdown that runs out calls Show again without the offer. A revive
 * press goes through a rewarded video, whose callback resumes play on the same board, restarts the
 * level or turns on the network notice. Restart rebuilds the level at once, whether or not it has
 * asked for an interstitial. countdown_ names the running countdown and has to be cleared wherever
 * that routine ends without Show stopping it.
 */
#include "ui/screens/fail_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game_play.h"
#include "ui/widgets/progress_ui.h"
#include "ui/widgets/result_score_ui.h"

namespace {
void SetShown(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
// A null object counts as hidden, and only the object's own switch is read, not its parents'.
bool Shown(engine::GameObject* o) {
  return o && o->activeSelf();
}
}  // namespace

void FailScreen::Start() {
  SetShown(ArriveUI, IsArrive);
  SetShown(NoArriveUI, !IsArrive);
  SetShown(NodeScore, IsArrive);
  SetShown(NodeProgress, !IsArrive);
  if (ProgressUI* p = Progress) p->RefreshResultUI(false);
  for (ResultScoreUI* r : ResultScoreUi)
    if (r) r->Refresh();
}

void FailScreen::Show(bool canRevive) {
  SetShown(NetworkFail, false);
  SetShown(BtnRestart, !canRevive);
  SetShown(NodeCountdown, canRevive);
  SetShown(BtnRevive, canRevive);
  SetShown(BtnNoThanks, false);
  SetShown(NodeScore, IsArrive && !canRevive);
  SetShown(NodeProgress, !IsArrive);
  // Show can be called while an earlier countdown still runs; without this stop, two routines
  // would drive the same ring and number.
  if (countdown_) StopRoutine(countdown_);
  countdown_ = {};
  if (canRevive) {
    if (engine::Text* t = CountdownText) t->text = std::to_string(5);  // the full five seconds
    if (engine::Image* ring = CountdownProgress) ring->SetFillAmount(1);
    countdown_ = StartRoutine(CountDown());
  }
}

engine::Routine FailScreen::CountDown() {
  const double start = world().time().time;
  const float duration = 5.0f;
  // Each step works with the elapsed time measured at the end of the step before it.
  float t = static_cast<float>(world().time().time - start);
  for (;;) {
    // Exactly 5.0 s still counts as running and shows 0; the first step past it ends the offer.
    if (t > duration) {
      countdown_ = {};  // this routine ends here; Show must not stop it
      Show(false);
      co_return;
    }
    if (t > 2.0f && !Shown(BtnNoThanks)) SetShown(BtnNoThanks, true);
    if (engine::Image* ring = CountdownProgress)
      ring->SetFillAmount(std::clamp((duration - t) / duration, 0.0f, 1.0f));
    // Rounded up, so a started second shows in full: at 0.3 s the text is ceil(4.7) = 5, at 4.2 s
    // it is 1. The ring is not rounded and stands at 0.6 after 2 s.
    if (engine::Text* text = CountdownText)
      text->text = std::to_string(static_cast<int>(std::ceil(duration - t)));
    t = static_cast<float>(world().time().time - start);
    co_await engine::WaitFrame{};
  }
}

void FailScreen::ClickVideoRevive() {
  GamePlay* play = GamePlay::Instance;
  Ads* ads = Ads::Instance;
  if (!play || !ads) return;
  const int level = play->CurrentLevel();
  if (GAWrapper* ga = GAWrapper::Instance) ga->PE_VideoReviveClick(true, level);
  // The callback may come after this screen is gone, so it holds a Ptr and tests it before
  // touching a member.
  engine::Ptr<FailScreen> self = this;
  // The countdown keeps running while the video plays.
  ads->ShowRewardedVideo(
      [self, level](bool isReqSucc, bool isRewarded) {
        if (Ads* a = Ads::Instance) a->LastRewardVideoLevel = level;
        FailScreen* screen = self;
        if (!screen) return;
        // Three outcomes: a rewarded video revives, one that ran without a reward restarts the
        // level, and a failed request only shows the notice, leaving the countdown to go on.
        if (isReqSucc && isRewarded)
          screen->StartRoutine(screen->DoReviveDelay());
        else if (isReqSucc)
          screen->StartRoutine(screen->DoReviveFailDelay());
        else
          SetShown(screen->NetworkFail, true);
      },
      AdPlacement::ReviveReward);
}

engine::Routine FailScreen::DoReviveDelay() {
  co_await engine::WaitRealSeconds{0.1f};
  GamePlay* play = GamePlay::Instance;
  if (!play) co_return;
  if (GAWrapper* ga = GAWrapper::Instance) {
    ga->PE_VideoRevive(play->CurrentLevel());
    ga->RE_VideRevive();
  }
  // Same board, play on; entering play clears the popups, this screen with them.
  play->EnterGameState();
}

engine::Routine FailScreen::DoReviveFailDelay() {
  co_await engine::WaitRealSeconds{0.1f};
  Restart(false);
}

void FailScreen::ClickNoThanks() {
  // Switching the object off and on ends every routine on it, the countdown included.
  gameObject()->SetActive(false);
  gameObject()->SetActive(true);
  countdown_ = {};
  SetShown(BtnNoThanks, false);
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  if (GAWrapper* ga = GAWrapper::Instance) ga->PE_VideoReviveClick(false, play->CurrentLevel());
  Restart(true);
}

void FailScreen::Restart(bool needAds) {
  GamePlay* play = GamePlay::Instance;
  if (!play) return;
  // Captured by value before the rebuild, so the ad event names the level that was lost, whenever
  // the callback comes.
  const int level = play->CurrentLevel();
  Ads* ads = Ads::Instance;
  if (needAds && ads && ads->CanPlayInterstitial()) {
    engine::Log::Info("Play ads");
    ads->ShowInterstitial([level](bool isReqSucc, bool) {
      if (!isReqSucc) return;
      if (Ads* a = Ads::Instance) a->PlayedInterstitialAds();
      if (GAWrapper* ga = GAWrapper::Instance) ga->PE_FailPageInterstitialOnClickRestart(level);
    });
  }
  // The level is rebuilt now; a served interstitial covers it.
  play->SetScore(0);
  play->ResetGame(true);
  play->EnterGameState();
}
