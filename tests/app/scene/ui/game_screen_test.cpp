/*
 * Runs the in-game HUD inside the full main scene and checks its skip button, reset button, level
 * texts and score feedback. A scripted ad decides whether a video is ready, served and rewarded,
 * and counts how often readiness is asked. The tests act through the HUD's own handlers or
 * buttons, step frames, then read the stored level, board loads and widgets. Table tests start and
 * tear down the scene once per row, so an ad scripted to refuse or serve has to be in place before
 * Start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads.h"
#include "engine/core/game_object.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/user.h"
#include "tests/app/scene/ui/screens_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/widgets/progress_ui.h"

namespace {

// Reads the button's own active flag, so a hidden parent would not change the answer.
bool SkipShown() {
  return UIManager::Instance->GameScreen->SkipButton->activeSelf();
}

// The first three fields are the conditions for a row, the last is whether the button should be
// visible.
struct SkipCase {
  int level;
  bool showAd;
  bool ready;
  bool shown;
};

// Each hidden row breaks exactly one condition: levels 1 and 2 are too low, then the setting is
// off, then no video is ready. A failure therefore points at the condition that was ignored.
TEST_F(ScreensTest, SkipIsOfferedFromLevelThreeWithTheSettingOnAndAVideoReady) {
  const SkipCase rows[] = {
      {1, true, true, false},  {2, true, true, false}, {3, false, true, false},
      {3, true, false, false}, {3, true, true, true},  {12, true, true, true},
  };
  for (const SkipCase& row : rows) {
    Start(row.level, row.showAd);
    ad->ready = row.ready;
    // Called directly because readiness was changed after Start; the row then does not depend on
    // when the periodic check next runs.
    hud().UpdateSkipButton();
    EXPECT_EQ(SkipShown(), row.shown)
        << "level " << row.level << " showAd " << row.showAd << " ready " << row.ready;
    TearDown();
    // A fresh ad keeps this row's ready flag and counters out of the next Start.
    ad = std::make_shared<ScriptedAd>();
  }
}

// Frames of 1/8 s keep the clock exact. The skip is pressed at 1 s; the video becomes ready
// at once. For 2 s the button stays hidden and nobody asks; after that the check asks at
// most every half second (strictly more than 0.5 s apart).
TEST_F(ScreensTest, PeriodicCheckWaitsTwoSecondsAfterAPressThenPollsEveryHalfSecond) {
  Start(3, true, 0.125f);
  while (now() < 1.0) Step();
  hud().OnClickSkip();
  ASSERT_FALSE(SkipShown());
  ad->ready = true;
  // Game times, read after the step, at which the readiness count went up.
  std::vector<double> polls;
  double firstShown = -1;
  while (now() < 4.5) {
    const int before = ad->readyAsked;
    Step();
    if (ad->readyAsked > before) polls.push_back(now());
    if (firstShown < 0 && SkipShown()) firstShown = now();
  }
  // At 3.0 exactly 2 s have passed, which is not yet more than 2, so the first poll is at 3.125.
  // Adding 0.5 gives 3.625, again not enough, so 3.75 follows, then 4.375. Eighths are exact in
  // binary, so the times can be compared for equality.
  EXPECT_EQ(polls, (std::vector<double>{3.125, 3.75, 4.375}));
  EXPECT_EQ(firstShown, 3.125);
  EXPECT_FLOAT_EQ(hud().m_lastClickSkipTime, 1.0f);
  EXPECT_FLOAT_EQ(hud().m_lastCheckVideoTime, 4.375f);
}

TEST_F(ScreensTest, PeriodicCheckStandsStillWhileGameTimeDoes) {
  Start(3, true, 0.125f);
  hud().OnClickSkip();
  ad->ready = true;
  f->world.time().timeScale = 0;
  const int asked = ad->readyAsked;
  Step(100);  // 12.5 s of real time, none of game time
  EXPECT_EQ(ad->readyAsked, asked);
  EXPECT_FALSE(SkipShown());
  f->world.time().timeScale = 1;
  const double resumed = now();
  while (!SkipShown() && now() < resumed + 5) Step();
  // The frozen steps count for nothing, so the full 2 s is still owed after resuming. With 1/8 s
  // frames the first time past it is 2.125 s, which the upper bound just admits.
  EXPECT_GT(now() - resumed, 2.0);
  EXPECT_LE(now() - resumed, 2.0 + 0.125 + 1e-9);
}

struct SkipOutcome {
  const char* name;
  bool serves;
  bool rewarded;
  int level;       // stored and on screen afterwards
  int lastReward;  // Ads.LastRewardVideoLevel afterwards
};

TEST_F(ScreensTest, OnlyARewardedSkipVideoAdvancesTheLevel) {
  const SkipOutcome rows[] = {
      {"rewarded", true, true, 6, 5},
      {"closed early", true, false, 5, 0},
      {"no video", false, false, 5, 0},
  };
  for (const SkipOutcome& row : rows) {
    ad = std::make_shared<ScriptedAd>();
    ad->serves = row.serves;
    Start(5);
    const int loads = f->loads;
    hud().OnClickSkip();
    Step(2);
    // Without a served video there is no shown ad to complete, so that row just runs its frames.
    if (row.serves) {
      ASSERT_TRUE(ad->shown) << row.name;
      ad->shown->OnAdCompletedSuccess(row.rewarded);
    }
    Step(3);
    EXPECT_EQ(GGame::Game::User().LevelNum(), row.level) << row.name;
    EXPECT_EQ(play().CurrentLevel(), row.level) << row.name;
    // Moving on to level 6 loads one board; staying on level 5 must not reload the current one.
    EXPECT_EQ(f->loads - loads, row.level == 5 ? 0 : 1) << row.name;
    // A reward records the level the video was watched on, 5, not the level it led to.
    EXPECT_EQ(Ads::Instance->LastRewardVideoLevel, row.lastReward) << row.name;
    TearDown();
  }
}

TEST_F(ScreensTest, EachResetRestartsTheLevelCountsAndReplaysRetry) {
  Start(4);
  engine::GameObject* button = hud().gameObject()->transform()->Find("ResetButton")->gameObject();
  engine::Animator* anim = hud().ResetAnim;
  ASSERT_NE(anim, nullptr);
  testing_support::LogCapture log;
  const int loads = f->loads;
  button->GetComponent<engine::Button>()->Press();
  // Moves the animation off its start, so that the zero after the second press proves a restart.
  Step(10);
  EXPECT_TRUE(anim->IsInState("Retry"));
  EXPECT_GT(anim->normalizedTime(), 0.0f);
  button->GetComponent<engine::Button>()->Press();
  EXPECT_TRUE(anim->IsInState("Retry"));
  EXPECT_EQ(anim->normalizedTime(), 0.0f);  // started again
  EXPECT_EQ(play().ResetCount, 2);
  EXPECT_EQ(f->loads - loads, 2);
  const auto infos = log.At(engine::LogLevel::Info);
  EXPECT_EQ(std::count(infos.begin(), infos.end(), "reset game"), 2);
  EXPECT_EQ(play().GameState, GameState::Gaming);
}

// The HUD's creation hook finds its parts wired: before any frame it shows level 1, the next
// level 2 and an empty bar.
TEST(GameScreenTest, TheHudReadsLevelOneFromItsCreation) {
  testing_support::PlayFixture f;
  ProgressUI& p = *f.ui().GameScreen->Progress;
  EXPECT_EQ(p.CurrLevelNum1->text, "1");
  EXPECT_EQ(p.NextLevelNum1->text, "2");
  EXPECT_EQ(p.NextLevelNum2->text, "2");
  EXPECT_EQ(p.ProgressBar->fillAmount(), 0.0f);
}

TEST_F(ScreensTest, LevelTextAndProgressNumbersFollowTheLevel) {
  Start(12);
  EXPECT_EQ(hud().LevelText->text, "LEVEL 12");
  ProgressUI& p = *hud().Progress;
  EXPECT_EQ(p.CurrLevelNum1->text, "12");
  EXPECT_EQ(p.CurrLevelNum2->text, "12");
  EXPECT_EQ(p.NextLevelNum1->text, "13");
  EXPECT_EQ(p.NextLevelNum2->text, "13");
}

TEST_F(ScreensTest, ScoreFeedbackIgnoresCallsForFiftyMilliseconds) {
  Start(3);
  hud().OnScoreChanged();
  // The routine's id tells the calls apart: an ignored call leaves it unchanged, and an accepted
  // one gives a new id.
  const engine::RoutineId first = hud().cor;
  ASSERT_TRUE(first);
  hud().OnScoreChanged();
  EXPECT_EQ(hud().cor, first);
  // At 60 frames a second this runs four frames, about 0.067 s, which is past the 50 ms window.
  f->Seconds(0.06f);
  EXPECT_FALSE(hud().cor);
  hud().OnScoreChanged();
  EXPECT_TRUE(hud().cor);
  EXPECT_FALSE(hud().cor == first);
}

}  // namespace
