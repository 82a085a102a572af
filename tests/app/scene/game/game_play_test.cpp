/*
 * Checks the game controller's moves between hall, play and result, and what each one does to the
 * stored level, the best score, the board and the screens. A fixture is seeded with stored
 * integers, one frame takes the controller from the hall into play, and then its methods are
 * called directly. Results are read back from the controller, the preference store, the log and
 * the fixture's record of board loads. Tables build a new fixture for each row, so a row starts
 * from its own stored values. Delayed effects are checked by stepping time to just before and just
 * after they are due.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/ui/pointer_events.h"
#include "fx/vibrator_android.h"
#include "tests/app/scene/play_fixture.h"
#include "tests/support/log_capture.h"
#include "ui/screens/fail_screen.h"
#include "ui/screens/game_screen.h"
#include "ui/screens/succ_screen.h"

namespace {

using testing_support::PlayFixture;

// Lines at `level` that contain `text`.
int Count(const testing_support::LogCapture& log, engine::LogLevel level, const std::string& text) {
  int n = 0;
  // A line counts once however often it holds the text. The match is by substring, so "Pass Level
  // :3" would also count a line ending in ":30".
  for (const std::string& l : log.At(level)) n += l.find(text) != std::string::npos ? 1 : 0;
  return n;
}

// Reads the player's stored level, which runs ahead of the controller's CurrentLevel between a win
// and the next reset.
int StoredLevel() {
  return GGame::Game::User().LevelNum();
}

TEST(GamePlayTest, FirstStartBuildsTheStoredLevelAndPlays) {
  PlayFixture f({{"LevelNum", 7}});
  EXPECT_EQ(f.play().GameState, GameState::Hall);
  f.Frames(1);
  EXPECT_EQ(f.play().GameState, GameState::Gaming);
  EXPECT_EQ(f.play().CurrentLevel(), 7);
  // The level number is padded to two digits in the board's path: 7 gives "Stage/07".
  EXPECT_EQ(f.lastPath, "Stage/07");
  EXPECT_TRUE(f.play().Stage);
  EXPECT_EQ(f.scene.ui->GameScreen->LevelText->text, "LEVEL 7");
}

// Each row: what happens after the first start, the state it leads to, and whether the
// board was rebuilt.
struct Transition {
  const char* name;
  std::function<void(GamePlay&)> act;
  GameState expected;
  bool rebuilt;
};

TEST(GamePlayTest, StateTable) {
  const Transition rows[] = {
      {"win", [](GamePlay& g) { g.GameSuccess(); }, GameState::Result, false},
      {"fail", [](GamePlay& g) { g.GameFail(false); }, GameState::Result, false},
      {"restart", [](GamePlay& g) { g.Restart(); }, GameState::Gaming, true},
      {"play", [](GamePlay& g) { g.Play(); }, GameState::Gaming, true},
      {"next level", [](GamePlay& g) { g.NextLevel(); }, GameState::Gaming, true},
      {"revive", [](GamePlay& g) { g.Revive(); }, GameState::Gaming, false},
      {"win, then restart",
       [](GamePlay& g) {
         g.GameSuccess();
         g.Restart();
       },
       GameState::Gaming, true},
      {"fail, then revive keeps the board",
       [](GamePlay& g) {
         g.GameFail(false);
         g.Revive();
       },
       GameState::Gaming, false},
      {"press while in result",
       [](GamePlay& g) {
         g.GameFail(true);
         // In the hall a press starts play; in the result state it must neither change the state
         // nor load a board.
         g.OnPointerDown(engine::PointerEventData{});
       },
       GameState::Result, false},
  };
  for (const Transition& row : rows) {
    PlayFixture f;
    // Without this frame the row's call would reach a controller still in the hall.
    f.Frames(1);
    // Kept only to compare addresses: a rebuild may have destroyed this board, so it must not be
    // dereferenced after the row has acted.
    const Stage* before = f.play().Stage;
    const int loads = f.loads;
    row.act(f.play());
    EXPECT_EQ(f.play().GameState, row.expected) << row.name;
    EXPECT_EQ(f.loads != loads, row.rebuilt) << row.name;
    EXPECT_EQ(f.play().Stage.get() != before, row.rebuilt) << row.name;
  }
}

TEST(GamePlayTest, PressInTheHallStartsPlayFirst) {
  PlayFixture f({{"LevelNum", 4}});
  // No frame has run yet, so the press itself has to start play. It ends with no rope held.
  f.play().OnPointerDown(engine::PointerEventData{});
  EXPECT_EQ(f.play().GameState, GameState::Gaming);
  EXPECT_EQ(f.play().CurrentLevel(), 4);
  EXPECT_EQ(f.play().CurrentRope(), nullptr);
}

TEST(GamePlayTest, WinRaisesTheLevelAfterAFifthOfASecondOnce) {
  PlayFixture f({{"LevelNum", 3}});
  f.Frames(1);
  // Set above zero so that the zero expected after the win shows that the win cleared it.
  f.play().ResetCount = 2;
  testing_support::LogCapture log;
  f.play().GameSuccess();
  EXPECT_EQ(f.play().GameState, GameState::Result);
  EXPECT_FALSE(f.scene.ui->TouchPad->gameObject()->activeSelf());
  f.Seconds(0.15f);
  f.play().GameSuccess();  // in the wait: ignored
  EXPECT_EQ(StoredLevel(), 3);
  EXPECT_EQ(SuccScreen::Instance, nullptr);
  // 0.15 s and 0.1 s make 0.25 s, past the 0.2 s wait; the checks above ran while it was still
  // pending.
  f.Seconds(0.1f);
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(engine::Prefs::Store().GetInt("LevelNum"), 4);
  EXPECT_EQ(f.play().CurrentLevel(), 3);  // until the next reset
  EXPECT_NE(SuccScreen::Instance, nullptr);
  EXPECT_FALSE(f.scene.ui->GameScreen->gameObject()->activeSelf());
  EXPECT_EQ(f.play().ResetCount, 0);
  EXPECT_EQ(Count(log, engine::LogLevel::Info, "Pass Level :3"), 1);
  // The count above would accept a longer number beginning with 3, so each pass line is also
  // compared whole.
  for (const std::string& l : log.At(engine::LogLevel::Info)) {
    if (l.rfind("Pass Level :", 0) == 0) {
      EXPECT_EQ(l, "Pass Level :3");
    }
  }
  // Long enough for a second raise or popup to show, had the repeated win started its own wait.
  f.Seconds(1);
  EXPECT_EQ(StoredLevel(), 4);
  EXPECT_EQ(f.popupCount(), 1);

  f.play().NextLevel();
  EXPECT_EQ(f.play().CurrentLevel(), 4);
  EXPECT_EQ(f.lastPath, "Stage/04");
  f.Frames(1);
  EXPECT_EQ(f.popupCount(), 0);
}

// A win stores the next level; the next reset builds that level's board.
TEST(GamePlayTest, WinLeadsToTheNextLevelsBoardAtTheNextReset) {
  struct Case {
    int won;
    const char* next;  // nullptr: any board, drawn at random
  };
  // 9 to 10 crosses the zero padding and 49 to 50 reaches the last numbered board. A win on 50
  // still stores 51, but the board is then any of 1 to 50. A stored 0 moves on to 1.
  for (Case c :
       {Case{1, "Stage/02"}, {9, "Stage/10"}, {49, "Stage/50"}, {50, nullptr}, {0, "Stage/01"}}) {
    PlayFixture f({{"LevelNum", c.won}});
    f.Frames(1);
    f.play().GameSuccess();
    f.Seconds(0.25f);
    EXPECT_EQ(engine::Prefs::Store().GetInt("LevelNum"), c.won + 1) << c.won;
    f.play().NextLevel();
    EXPECT_EQ(f.play().CurrentLevel(), c.won + 1) << c.won;
    EXPECT_EQ(f.play().GameState, GameState::Gaming) << c.won;
    if (c.next) {
      EXPECT_EQ(f.lastPath, c.next) << c.won;
    } else {
      // Skips the six characters of "Stage/". The rest is read in base ten, so a padded "08" gives
      // 8.
      const int n = std::stoi(f.lastPath.substr(6));
      EXPECT_TRUE(f.lastPath.rfind("Stage/", 0) == 0 && n >= 1 && n <= 50) << f.lastPath;
    }
  }
}

TEST(GamePlayTest, NextLevelWithoutAWinRebuildsTheSameLevel) {
  PlayFixture f({{"LevelNum", 12}});
  f.Frames(1);
  f.play().NextLevel();
  f.play().NextLevel();
  EXPECT_EQ(f.play().CurrentLevel(), 12);
  EXPECT_EQ(f.lastPath, "Stage/12");
  // One load for the first start and one for each NextLevel call.
  EXPECT_EQ(f.loads, 3);
}

TEST(GamePlayTest, FailOpensTheFailScreenAfterTheShake) {
  struct Case {
    bool arrive;
    int vibratorSetting;
  };
  for (Case c : {Case{false, 0}, Case{true, 1}}) {
    const bool arrive = c.arrive;
    PlayFixture f({{"VibratorEnable", c.vibratorSetting}});
    f.Frames(1);
    // The buzzes are counted from here, so the setting, 0 or 1, is exactly the rise expected from
    // the two calls below.
    const int vibrations = engine::Platform::vibrateCount();
    f.play().GameFail(arrive);
    f.play().GameFail(arrive);  // in Result: ignored
    // The device's own buzz, once, and only with vibration on.
    EXPECT_EQ(engine::Platform::vibrateCount(), vibrations + c.vibratorSetting) << arrive;
    // Still short of the 0.3 s wait, so the screen must not exist yet.
    f.Seconds(0.25f);
    EXPECT_EQ(FailScreen::Instance, nullptr) << arrive;
    f.Seconds(1.0f);  // 0.3 s, then until the flash has gone
    ASSERT_NE(FailScreen::Instance, nullptr) << arrive;
    EXPECT_EQ(FailScreen::Instance->IsArrive, arrive);
    EXPECT_FALSE(FailScreen::Instance->BtnRevive->activeSelf());  // no video is ready here
    EXPECT_FALSE(f.scene.ui->GameScreen->gameObject()->activeSelf());
  }
}

// The win's medium pulse follows the player's stored vibration setting.
TEST(GamePlayTest, WinPulsesTheVibratorOnlyWhenTheSettingIsOn) {
  for (int setting : {0, 1}) {
    PlayFixture f({{"VibratorEnable", setting}});
    f.Frames(1);
    ASSERT_NE(VibratorAndroid::Instance, nullptr);
    f.play().GameSuccess();
    // Compared with no earlier reading, so a pulse during the start would fail the row with the
    // setting on.
    EXPECT_EQ(VibratorAndroid::Instance->pulseCount(), setting) << setting;
  }
}

struct GuideCase {
  int level;
  bool shown;
};

TEST(GamePlayTest, TutorialHintShowsOnTheFirstLevelOnlyAndAPressHidesIt) {
  // A stored level of 0 counts as the first level too. On levels 2 and 30 the hint is hidden from
  // the start, and the press must not bring it up.
  for (GuideCase c : {GuideCase{0, true}, {1, true}, {2, false}, {30, false}}) {
    PlayFixture f({{"LevelNum", c.level}});
    f.Frames(1);
    engine::GameObject* guide = f.scene.ui->GameScreen->Guide;
    EXPECT_EQ(guide->activeSelf(), c.shown) << c.level;
    f.play().OnPointerDown(engine::PointerEventData{});
    EXPECT_FALSE(guide->activeSelf()) << c.level;
  }
}

struct RecordCase {
  int best, score;
  bool newRecord;
  int storedBest;
};

TEST(GamePlayTest, ResultRaisesTheBestScoreOnlyWhenBeaten) {
  // Only a strictly higher score is a record: 0 against 0 is none, 5 against 0 is stored, and 5
  // against 9 leaves the 9.
  for (RecordCase c : {RecordCase{0, 0, false, 0}, {0, 5, true, 5}, {9, 5, false, 9}}) {
    PlayFixture f({{"BestScore", c.best}});
    f.Frames(1);
    // The score has to be in place before the result state is entered, because the comparison with
    // the best happens there.
    f.play().SetScore(c.score);
    f.play().EnterResultState(true, false);
    EXPECT_EQ(f.play().IsNewRecord, c.newRecord) << c.best << "/" << c.score;
    EXPECT_EQ(engine::Prefs::Store().GetInt("BestScore"), c.storedBest);
  }
}

TEST(GamePlayTest, MissingBoardLeavesAnEmptyBoardInPlayAndSaysWhy) {
  PlayFixture f({{"LevelNum", 5}});
  // Set before the first frame, since that frame loads the board.
  f.boardsMissing = true;
  testing_support::LogCapture log;
  f.Frames(1);
  EXPECT_EQ(f.play().GameState, GameState::Gaming);
  EXPECT_FALSE(f.play().Stage);
  EXPECT_TRUE(f.scene.ui->GameScreen->gameObject()->activeSelf());
  EXPECT_EQ(Count(log, engine::LogLevel::Error, "Stage/05: Stage/05.json: file not found"), 1);
  // The state is Gaming although there is no board, so all three handlers must cope with an empty
  // Stage.
  f.play().OnPointerDown(engine::PointerEventData{});
  f.play().OnDrag(engine::PointerEventData{});
  f.play().OnPointerUp(engine::PointerEventData{});
  EXPECT_EQ(f.play().CurrentRope(), nullptr);
}

TEST(GamePlayTest, SecondControllerRemovesItself) {
  PlayFixture f;
  GamePlay* first = GamePlay::Instance;
  engine::GameObject* extra = engine::GameObject::Create("Extra");
  // Added before the first frame, while the fixture's own controller already holds Instance. The
  // single load below shows that the extra one did not start a game of its own.
  extra->AddComponent<GamePlay>();
  f.Frames(1);
  EXPECT_EQ(GamePlay::Instance.get(), first);
  EXPECT_EQ(f.loads, 1);
}

}  // namespace
