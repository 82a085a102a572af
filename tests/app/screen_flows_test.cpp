#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/sim_process.h"

// The flows around the puzzle, played in `windlass sim` from the scripts in flows/: win and
// next level with the interstitial, restart, skip by video, fail with revive or decline.
namespace {

using nlohmann::json;

class ScreenFlows : public ::testing::Test {
 protected:
  // Runs flows/NAME.json on the one-rope board of flows/board.json; the dumps by label.
  std::map<std::string, json> Play(const std::string& name) {
    return sim_process::PlayFolderScript(dir, FLOWS_DIR, name);
  }
  sim_process::ScratchDir dir;
};

using sim_process::Has;

// Progression events of the dump as "status part1 part2 part3".
std::vector<std::string> Progressions(const json& dump) {
  std::vector<std::string> out;
  for (const json& e : dump["events"])
    if (e["kind"] == "progression")
      out.push_back(e["status"].get<std::string>() + " " + e["progression_01"].get<std::string>() +
                    " " + e.value("progression_02", "") + " " + e.value("progression_03", ""));
  return out;
}
int Count(const json& list, const std::string& item) {
  return static_cast<int>(std::count(list.begin(), list.end(), item));
}

TEST_F(ScreenFlows, WinThenNextShowsOneInterstitialPerPacedLevelAndReportsIt) {
  auto d = Play("success_next");
  ASSERT_EQ(d.size(), 6u);
  const json& won = d["won3"];
  EXPECT_EQ(won["screens"], json::array({"SuccScreen"}));
  EXPECT_EQ(won["texts"]["LevelText"], "Level 3 Passed!");
  // Won by the script's step, with no rope home: nothing scored.
  EXPECT_EQ(won["texts"]["ScoreText"], "0");
  EXPECT_EQ(won["texts"]["ScoreBreakdown"], "0 ropes home");
  EXPECT_EQ(won["texts"]["BestScoreText"], "Best Record: 0");
  EXPECT_EQ(won["levelNum"], 4);
  EXPECT_TRUE(Has(won["buttons"], "NextButton"));

  // The next level starts at once; the interstitial covers it.
  const json& next = d["next3"];
  EXPECT_EQ(next["currentLevel"], 4);
  EXPECT_EQ(next["state"], "Gaming");
  EXPECT_EQ(next["texts"]["LevelText"], "LEVEL 4");
  EXPECT_EQ(Count(next["log"], "info: Play ads"), 1);
  ASSERT_FALSE(next["ads"]["fullScreen"].is_null());
  EXPECT_EQ(next["ads"]["fullScreen"]["format"], "Interstitial");
  // Recorded and reported with the level it was won on.
  EXPECT_TRUE(Has(Progressions(d["closed3"]), "Complete ReplayPage carry 3"));

  // Pacing counts levels from the one the ad was recorded on: none after level 4, one
  // after level 5.
  EXPECT_EQ(Count(d["next4"]["log"], "info: Play ads"), 0);
  EXPECT_FALSE(Has(Progressions(d["next4"]), "Complete ReplayPage carry 4"));
  EXPECT_EQ(d["next4"]["currentLevel"], 5);
  EXPECT_EQ(Count(d["next5"]["log"], "info: Play ads"), 1);
  EXPECT_TRUE(Has(Progressions(d["next5"]), "Complete ReplayPage carry 5"));
  EXPECT_EQ(d["next5"]["prefs"]["LevelNum"], 6);
}

TEST_F(ScreenFlows, NoInterstitialBeforeLevelThree) {
  auto d = Play("success_early");
  EXPECT_EQ(d["won2"]["texts"]["LevelText"], "Level 2 Passed!");
  EXPECT_EQ(Count(d["next2"]["log"], "info: Play ads"), 0);
  EXPECT_TRUE(d["next2"]["ads"]["fullScreen"].is_null());
  EXPECT_EQ(d["next2"]["currentLevel"], 3);
}

TEST_F(ScreenFlows, ResetRebuildsTheBoardAndTheCountIsReportedAtTheWin) {
  auto d = Play("reset");
  EXPECT_EQ(d["moved"]["ropes"][0]["knob"], json::array({1.5, -2.0, 0.0}));
  for (const char* label : {"reset1", "reset2"}) {
    const json& r = d[label];
    EXPECT_TRUE(Has(r["log"], "info: reset game")) << label;
    EXPECT_EQ(Progressions(r),
              (std::vector<std::string>{"Complete continuePage replay 2", "Start game level 2"}))
        << label;
    EXPECT_EQ(r["ropes"][0]["knob"], json::array({0.0, -3.6, 0.0})) << label;
    EXPECT_EQ(r["currentLevel"], 2) << label;
  }
  EXPECT_TRUE(Has(Progressions(d["won"]), "Complete continuePage2 2 2"));
}

TEST_F(ScreenFlows, SkipButtonShowsOnlyFromLevelThreeWithAVideoReady) {
  auto d = Play("skip_finished");
  EXPECT_FALSE(Has(d["loading"]["buttons"], "SkipButton"));
  EXPECT_TRUE(Has(d["ready"]["buttons"], "SkipButton"));
  // The video covers the whole screen: its close button is the only one a finger reaches.
  EXPECT_EQ(d["watching"]["buttons"], json::array({"AdClose"}));
  EXPECT_EQ(d["watching"]["ads"]["fullScreen"]["format"], "Rewarded video");
  // A finished video stores the next level and loads it.
  const json& skipped = d["skipped"];
  EXPECT_EQ(skipped["prefs"]["LevelNum"], 4);
  EXPECT_EQ(skipped["currentLevel"], 4);
  EXPECT_EQ(skipped["texts"]["LevelText"], "LEVEL 4");
  EXPECT_TRUE(Has(Progressions(skipped), "Start game level 4"));

  auto early = Play("skip_level2");
  EXPECT_FALSE(Has(early["level2"]["buttons"], "SkipButton"));
  EXPECT_TRUE(Has(early["level2"]["log"], "info: RewardedVideo ad loaded."));
}

TEST_F(ScreenFlows, ClosedSkipVideoChangesNothingAndTheButtonComesBackAfterTwoSeconds) {
  auto d = Play("skip_closed");
  EXPECT_TRUE(Has(d["ready"]["buttons"], "SkipButton"));
  const json& closed = d["closed"];
  EXPECT_EQ(closed["prefs"]["LevelNum"], 3);
  EXPECT_EQ(closed["currentLevel"], 3);
  EXPECT_FALSE(Has(closed["buttons"], "SkipButton"));
  EXPECT_TRUE(Has(d["back"]["buttons"], "SkipButton"));
  EXPECT_EQ(d["back"]["currentLevel"], 3);
}

TEST_F(ScreenFlows, ReviveWithAFinishedVideoPlaysOnOnTheSameBoard) {
  auto d = Play("fail_revive");
  const json moved = d["moved"]["ropes"][0]["knob"];
  const json& offered = d["offered"];
  EXPECT_EQ(offered["screens"], json::array({"FailScreen"}));
  EXPECT_EQ(offered["texts"]["CountdownText"], "5");
  EXPECT_EQ(offered["buttons"], json::array({"BtnRevive"}));
  EXPECT_EQ(d["second"]["texts"]["CountdownText"], "4");
  EXPECT_TRUE(Has(Progressions(d["watching"]), "Fail Continue_get video 3"));
  const json& revived = d["revived"];
  EXPECT_EQ(revived["state"], "Gaming");
  EXPECT_EQ(revived["screens"], json::array({"GameScreen", "TouchPad"}));
  EXPECT_EQ(revived["ropes"][0]["knob"], moved);
  EXPECT_TRUE(Has(Progressions(revived), "Fail ContinueGet_page life_video 3"));
  bool resource = false;
  for (const json& e : revived["events"]) resource = resource || e["kind"] == "resource";
  EXPECT_TRUE(resource);
}

TEST_F(ScreenFlows, DeclineComesAfterTwoSecondsAndRestartsWithAnInterstitial) {
  auto d = Play("fail_decline");
  EXPECT_FALSE(Has(d["offered"]["buttons"], "BtnNoThanks"));
  EXPECT_TRUE(Has(d["declinable"]["buttons"], "BtnNoThanks"));
  const json& restarted = d["restarted"];
  EXPECT_EQ(restarted["state"], "Gaming");
  EXPECT_EQ(restarted["ropes"][0]["knob"], json::array({0.0, -3.6, 0.0}));
  EXPECT_TRUE(Has(Progressions(restarted), "Fail Continue_get no 3"));
  EXPECT_TRUE(Has(restarted["log"], "info: Play ads"));
  EXPECT_TRUE(Has(Progressions(d["adClosed"]), "Fail ReplayPage2 replay 3"));
}

TEST_F(ScreenFlows, CountdownEndOffersRestartAndArriveOffersItAtOnce) {
  auto d = Play("fail_timeout");
  EXPECT_TRUE(Has(d["offered"]["buttons"], "BtnRevive"));
  EXPECT_EQ(d["timedOut"]["buttons"], json::array({"BtnRestart"}));
  EXPECT_FALSE(d["timedOut"]["texts"].contains("CountdownText"));
  EXPECT_EQ(d["restarted"]["state"], "Gaming");

  auto a = Play("fail_arrive");
  const json& arrive = a["arrive"];
  EXPECT_EQ(arrive["buttons"], json::array({"BtnRestart"}));
  EXPECT_EQ(arrive["texts"]["ArriveUI"], "SO CLOSE!");
  EXPECT_FALSE(arrive["texts"].contains("NoArriveUI"));
  EXPECT_EQ(arrive["texts"]["BestScoreText"], "Best score: 0");
  EXPECT_FALSE(arrive["texts"].contains("CompletedText"));
}

// With sound on, each moment of a played board is heard once, in the order it happens, and
// the board's music plays under it.
TEST_F(ScreenFlows, PlayedBoardSoundsEachMomentInOrder) {
  auto d = Play("sounds");
  ASSERT_EQ(d.size(), 4u);
  EXPECT_EQ(d["start"]["sounds"], json::array());
  EXPECT_EQ(d["start"]["music"], "board");
  auto names = [](const json& dump) {
    std::vector<std::string> out;
    for (const json& s : dump["sounds"]) out.push_back(s["name"]);
    return out;
  };
  // The knob taken, its pin wound, the socket opening for it, home, and the popup.
  EXPECT_EQ(names(d["won"]), (std::vector<std::string>{"pick", "wind", "near", "home", "win"}));
  EXPECT_EQ(d["won"]["music"], "board");
  EXPECT_EQ(names(d["next"]), std::vector<std::string>{"tap"});
  EXPECT_EQ(names(d["lost"]), std::vector<std::string>{"lose"});
}

}  // namespace
