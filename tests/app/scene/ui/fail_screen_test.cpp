#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ads.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "tests/app/scene/ui/screens_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/screens/fail_screen.h"
#include "ui/widgets/progress_ui.h"

namespace {

bool On(engine::GameObject* o) {
  return o && o->activeSelf();
}

class FailScreenTest : public ScreensTest {
 protected:
  // The fail screen as the lost level opens it.
  FailScreen& Open(bool arrive, bool canRevive) {
    play().EnterResultState(false, arrive);
    ui().ShowFailUI();
    FailScreen& s = *FailScreen::Instance;
    s.IsArrive = arrive;
    s.Show(canRevive);
    return s;
  }
};

// Frames of 1/4 s. Each step works with the elapsed time measured at the end of the step
// before, so after frame k the screen shows t = (k - 1) / 4 (0 for the step inside Show).
struct CountdownRow {
  int frame;
  const char* text;
  float fill;
  bool noThanks;
  bool counting;  // revive and countdown shown, restart hidden
};

TEST_F(FailScreenTest, CountdownTextsFillAndDeclineStepByStep) {
  Start(3, true, 0.25f);
  FailScreen& s = Open(false, true);
  const CountdownRow rows[] = {
      {0, "5", 1.0f, false, true},   {1, "5", 1.0f, false, true}, {2, "5", 0.95f, false, true},
      {5, "4", 0.8f, false, true},   {9, "3", 0.6f, false, true},  // t = 2.0: not past 2 yet
      {10, "3", 0.55f, true, true},  {13, "2", 0.4f, true, true}, {17, "1", 0.2f, true, true},
      {20, "1", 0.05f, true, true},  {21, "0", 0.0f, true, true},  // t = 5 exactly
      {22, "0", 0.0f, false, false},                               // past 5: restart offered
      {30, "0", 0.0f, false, false},
  };
  int frame = 0;
  for (const CountdownRow& row : rows) {
    Step(row.frame - frame);
    frame = row.frame;
    EXPECT_EQ(s.CountdownText->text, row.text) << "frame " << frame;
    EXPECT_FLOAT_EQ(s.CountdownProgress->fillAmount(), row.fill) << "frame " << frame;
    EXPECT_EQ(On(s.BtnNoThanks), row.noThanks) << "frame " << frame;
    EXPECT_EQ(On(s.BtnRevive), row.counting) << "frame " << frame;
    EXPECT_EQ(On(s.NodeCountdown), row.counting) << "frame " << frame;
    EXPECT_EQ(On(s.BtnRestart), !row.counting) << "frame " << frame;
  }
}

struct OpenCase {
  bool arrive, canRevive;
  bool arriveUi, noArriveUi, score, progress, restart, revive;
};

TEST_F(FailScreenTest, WhatTheScreenShowsOnceStarted) {
  const OpenCase rows[] = {
      {false, false, false, true, false, true, true, false},
      {false, true, false, true, false, true, false, true},
      {true, false, true, false, true, false, true, false},
  };
  for (const OpenCase& row : rows) {
    Start(3);
    FailScreen& s = Open(row.arrive, row.canRevive);
    Step();  // the start hook
    const std::string name = std::string("arrive ") + (row.arrive ? "1" : "0") + " revive " +
                             (row.canRevive ? "1" : "0");
    EXPECT_EQ(On(s.ArriveUI), row.arriveUi) << name;
    EXPECT_EQ(On(s.NoArriveUI), row.noArriveUi) << name;
    EXPECT_EQ(On(s.NodeScore), row.score) << name;
    EXPECT_EQ(On(s.NodeProgress), row.progress) << name;
    EXPECT_EQ(On(s.BtnRestart), row.restart) << name;
    EXPECT_EQ(On(s.BtnRevive), row.revive) << name;
    EXPECT_EQ(On(s.NodeCountdown), row.revive) << name;
    EXPECT_FALSE(On(s.BtnNoThanks)) << name;
    EXPECT_FALSE(On(s.NetworkFail)) << name;
    EXPECT_EQ(s.Progress->CompletedText->text, "0% completed") << name;
    TearDown();
  }
}

struct ReviveCase {
  const char* name;
  bool serves, rewarded;
  bool playsOn;  // back in play on the same board
  bool rebuilt;  // back in play on a fresh board
};

TEST_F(FailScreenTest, ReviveVideoOutcomes) {
  const ReviveCase rows[] = {
      {"rewarded", true, true, true, false},
      {"closed early", true, false, false, true},
      {"no video", false, false, false, false},
  };
  for (const ReviveCase& row : rows) {
    ad = std::make_shared<ScriptedAd>();
    ad->serves = row.serves;
    Start(3);
    FailScreen& s = Open(false, true);
    const Stage* board = play().Stage;
    const int loads = f->loads;
    testing_support::LogCapture log;
    Ads::Instance->LastRewardVideoLevel = -1;
    s.ClickVideoRevive();
    Step(2);
    if (row.serves) ad->shown->OnAdCompletedSuccess(row.rewarded);
    for (int i = 0; i < 3 && Ads::Instance->LastRewardVideoLevel != 3; ++i) Step();  // the reply
    EXPECT_EQ(Ads::Instance->LastRewardVideoLevel, 3) << row.name;
    // The video's level keeps the pacing from offering an interstitial on this level; clear
    // it, so that only the restart's own choice can keep one away below.
    Ads::Instance->LastRewardVideoLevel = -1;
    ASSERT_TRUE(Ads::Instance->CanPlayInterstitial()) << row.name;
    f->Seconds(0.2f);  // the 0.1 s real-time delay
    const bool inPlay = row.playsOn || row.rebuilt;
    EXPECT_EQ(play().GameState, inPlay ? GameState::Gaming : GameState::Result) << row.name;
    EXPECT_EQ(FailScreen::Instance == nullptr, inPlay) << row.name;
    EXPECT_EQ(f->loads - loads, row.rebuilt ? 1 : 0) << row.name;
    if (row.playsOn) {
      EXPECT_EQ(play().Stage.get(), board) << row.name;
    }
    if (!inPlay) {
      EXPECT_TRUE(On(FailScreen::Instance->NetworkFail)) << row.name;
      EXPECT_TRUE(On(FailScreen::Instance->BtnRevive)) << row.name;
    }
    // A revive that failed restarts without an interstitial.
    EXPECT_FALSE(log.Contains("Play ads")) << row.name;
    TearDown();
  }
}

TEST_F(FailScreenTest, DeclineStopsTheCountdownAndRestarts) {
  Start(3, true, 0.25f);
  FailScreen& s = Open(false, true);
  Step(10);
  ASSERT_TRUE(On(s.BtnNoThanks));
  play().SetScore(7);
  const int loads = f->loads;
  s.ClickNoThanks();
  EXPECT_FALSE(On(s.BtnNoThanks));
  EXPECT_EQ(play().Score(), 0);
  EXPECT_EQ(f->loads - loads, 1);
  EXPECT_EQ(play().GameState, GameState::Gaming);
  Step();
  EXPECT_EQ(FailScreen::Instance, nullptr);
}

}  // namespace
