#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "tests/app/sim_process.h"

// The flows around the hall and the skin offer, played in `windlass sim` from the scripts
// in hall/: the skin reward taken and declined, the level-one guide, the pause popup, the
// main screen with its settings, kept across a restart with the same --prefs file.
namespace {

using nlohmann::json;

class HallFlows : public ::testing::Test {
 protected:
  // Runs hall/NAME.json on the one-rope board of hall/board.json; the dumps by label.
  std::map<std::string, json> Play(const std::string& name, const std::string& extra = "") {
    return sim_process::PlayFolderScript(dir, HALL_DIR, name, extra);
  }
  sim_process::ScratchDir dir;
};

using sim_process::Has;

bool HasEvent(const json& dump, const std::string& field, const std::string& value) {
  for (const json& e : dump["events"])
    if (e.value(field, "") == value) return true;
  return false;
}

// The offer after level 6, common to both ways out of it.
int CheckOffered(const json& offered) {
  EXPECT_EQ(offered["state"], "Result");
  EXPECT_EQ(offered["levelNum"], 7);
  EXPECT_TRUE(Has(offered["screens"], "SuccScreen"));
  EXPECT_TRUE(Has(offered["screens"], "SkinReward"));
  const json& r = offered["hall"]["skinReward"];
  EXPECT_TRUE(r.is_object());
  if (!r.is_object()) return -1;
  const int skin = r["skin"];
  EXPECT_GE(skin, 1);  // a video skin, never the one in use (0)
  char picture[40];
  std::snprintf(picture, sizeof picture, "Skin/PeopleSkinUI/Skin%02d", skin);
  EXPECT_EQ(r["picture"], picture);
  EXPECT_EQ(r["text"], "Level 6 Passed!");
  EXPECT_EQ(r["cancel"], false);
  EXPECT_EQ(offered["prefs"]["SkinRewardToPlayed"], skin);  // the open offer
  return skin;
}

TEST_F(HallFlows, SkinRewardWithAFinishedVideoMakesTheSkinCurrentAndPlaysOn) {
  auto d = Play("skin_reward_use");
  ASSERT_EQ(d.size(), 2u);
  const int skin = CheckOffered(d["offered"]);
  const json& used = d["used"];
  EXPECT_EQ(used["prefs"]["CurrentSkinId"], skin);
  // The script plays with sound on: the skin taken is heard after the button's tap.
  std::vector<std::string> heard;
  for (const json& s : used["sounds"]) heard.push_back(s["name"]);
  EXPECT_EQ(heard, (std::vector<std::string>{"tap", "skin"}));
  EXPECT_EQ(used["prefs"]["LastSkinRewardLevel"], 7);
  EXPECT_EQ(used["prefs"]["SkinRewardToPlayed"], -1);
  EXPECT_TRUE(HasEvent(used, "item_type", "Skin_get"));
  EXPECT_TRUE(HasEvent(used, "progression_01", "SkinGet_page"));
  EXPECT_EQ(used["state"], "Gaming");
  EXPECT_EQ(used["currentLevel"], 7);
  EXPECT_TRUE(Has(used["screens"], "GameScreen"));
  EXPECT_FALSE(Has(used["screens"], "SkinReward"));
  EXPECT_FALSE(Has(used["screens"], "SuccScreen"));
}

TEST_F(HallFlows, SkinRewardCancelShowsFromTwoSecondsAndPlaysOnWithoutTheSkin) {
  auto d = Play("skin_reward_cancel");
  ASSERT_EQ(d.size(), 4u);
  CheckOffered(d["offered"]);
  EXPECT_EQ(d["before 2 s"]["hall"]["skinReward"]["cancel"], false);
  EXPECT_EQ(d["cancel shown"]["hall"]["skinReward"]["cancel"], true);
  const json& done = d["cancelled"];
  EXPECT_EQ(done["prefs"]["CurrentSkinId"], 0);
  EXPECT_EQ(done["prefs"]["LastSkinRewardLevel"], 0);
  EXPECT_EQ(done["prefs"]["SkinRewardToPlayed"], -1);
  EXPECT_EQ(done["state"], "Gaming");
  EXPECT_EQ(done["currentLevel"], 7);
  EXPECT_FALSE(Has(done["screens"], "SkinReward"));
}

TEST_F(HallFlows, LevelOneGuideStepsThroughWhileTheRopeIsPlayed) {
  auto d = Play("guide");
  ASSERT_EQ(d.size(), 5u);
  auto guide = [&](const char* label) { return d[label]["hall"]["guide"]; };
  EXPECT_TRUE(Has(d["step one"]["screens"], "GuideScreen"));
  EXPECT_EQ(guide("step one"), json::parse(R"({"step": 0, "steps": [true, false],
                                               "fingers": [true, false]})"));
  // The board keeps the touches: the rope follows the drag; the finger gives way.
  EXPECT_EQ(d["holding"]["currentRope"], "red");
  EXPECT_EQ(d["holding"]["ropes"][0]["knob"], json::parse("[1.2, -1.0, 0.0]"));
  EXPECT_EQ(guide("holding")["fingers"], json::parse("[false, false]"));
  EXPECT_EQ(guide("step two"), json::parse(R"({"step": 1, "steps": [false, true],
                                               "fingers": [false, true]})"));
  EXPECT_EQ(guide("dragging")["fingers"], json::parse("[false, false]"));
  const json& won = d["won"];
  EXPECT_EQ(won["state"], "Result");
  EXPECT_EQ(won["levelNum"], 2);
  EXPECT_TRUE(guide("won").is_null());
  EXPECT_FALSE(Has(won["screens"], "GuideScreen"));
}

TEST_F(HallFlows, PauseStopsGameTimeUntilThePopupIsClicked) {
  auto d = Play("pause");
  ASSERT_EQ(d.size(), 6u);
  EXPECT_EQ(d["playing"]["timeScale"], 1);
  const json& paused = d["paused"];
  EXPECT_EQ(paused["timeScale"], 0);
  EXPECT_TRUE(Has(paused["screens"], "PausedScreen"));
  EXPECT_EQ(paused["hall"]["pauseSettings"], "closed");
  // Two seconds of frames and a settings panel opened in real time: game time stands still.
  EXPECT_EQ(d["still paused"]["time"], paused["time"]);
  EXPECT_EQ(d["settings open"]["time"], paused["time"]);
  EXPECT_EQ(d["settings open"]["hall"]["pauseSettings"], "open");
  // Clicks on the panel stay on it; its sound toggle works while paused.
  const json& sound = d["sound on"];
  EXPECT_EQ(sound["timeScale"], 0);
  EXPECT_TRUE(Has(sound["screens"], "PausedScreen"));
  EXPECT_EQ(sound["prefs"]["SoundEnable"], 1);
  EXPECT_EQ(sound["hall"]["volume"], 1);
  const json& resumed = d["resumed"];
  EXPECT_EQ(resumed["timeScale"], 1);
  EXPECT_FALSE(Has(resumed["screens"], "PausedScreen"));
  EXPECT_GT(resumed["time"].get<double>(), paused["time"].get<double>() + 0.4);
  EXPECT_EQ(resumed["state"], "Gaming");
}

// The one rope's knob in a dump, on the board plane.
std::pair<double, double> Knob(const json& dump) {
  const json& k = dump["ropes"][0]["knob"];
  return {k[0].get<double>(), k[1].get<double>()};
}

// A pause that comes while a knob is held ends the drag where the knob is: what the finger
// does under the popup and after it reaches no rope, until a new press.
TEST_F(HallFlows, PauseWhileDraggingLetsTheKnobGoWhereItIs) {
  auto d = Play("pause_drag");
  ASSERT_EQ(d.size(), 7u);
  const json& way = d["on its way"];
  EXPECT_EQ(way["currentRope"], "red");
  const auto stopped = Knob(d["paused"]);
  // Caught still trailing the finger's last jump to y = -1.
  EXPECT_LT(stopped.second, -1.1);
  EXPECT_GT(stopped.second, Knob(way).second - 1e-6);
  EXPECT_TRUE(d["paused"]["currentRope"].is_null());
  for (const char* label : {"moved under the popup", "resumed", "same gesture after resuming"}) {
    SCOPED_TRACE(label);
    const json& at = d[label];
    EXPECT_TRUE(at["currentRope"].is_null());
    EXPECT_EQ(Knob(at), stopped);
    EXPECT_EQ(at["state"], "Gaming");
  }
  EXPECT_TRUE(Has(d["moved under the popup"]["screens"], "PausedScreen"));
  EXPECT_FALSE(Has(d["resumed"]["screens"], "PausedScreen"));
  // A new press takes the rope up again, and the knob follows the finger's 2.3 up from it.
  const json& again = d["new press"];
  EXPECT_EQ(again["currentRope"], "red");
  EXPECT_NEAR(Knob(again).first, 0, 1e-3);
  EXPECT_NEAR(Knob(again).second, stopped.second + 2.3, 1e-3);
  // The fail popup stops play the same way.
  const json& failed = d["moved under the fail popup"];
  EXPECT_EQ(failed["state"], "Result");
  EXPECT_TRUE(Has(failed["screens"], "FailScreen"));
  EXPECT_TRUE(failed["currentRope"].is_null());
  EXPECT_EQ(Knob(failed), Knob(again));
}

// A knob carried onto its socket when the window loses focus is not dropped there: the
// player did not let go. The board is won only by a drop of their own after resuming.
TEST_F(HallFlows, PauseForTheBackgroundJudgesNoDrop) {
  auto d = Play("background_drag");
  ASSERT_EQ(d.size(), 4u);
  const auto atSocket = Knob(d["at the socket"]);
  EXPECT_NEAR(atSocket.second, 4, 1e-3);
  EXPECT_TRUE(d["at the socket"]["sockets"][0]["shown"]);
  for (const char* label : {"let go under the popup", "resumed"}) {
    SCOPED_TRACE(label);
    const json& at = d[label];
    EXPECT_EQ(at["state"], "Gaming");
    EXPECT_FALSE(at["ropes"][0]["complete"]);
    EXPECT_EQ(Knob(at), atSocket);
    EXPECT_TRUE(at["currentRope"].is_null());
  }
  const json& dropped = d["dropped by a new press"];
  EXPECT_TRUE(dropped["ropes"][0]["complete"]);
  EXPECT_EQ(dropped["state"], "Result");
}

TEST_F(HallFlows, HomeSettingsToggleAndPersistAcrossARestartThenATapPlays) {
  const std::string prefs = "--prefs '" + (dir.path() / "prefs.db").string() + "'";
  auto first = Play("home_settings", prefs);
  ASSERT_EQ(first.size(), 4u);
  const json& home = first["home"];
  EXPECT_TRUE(Has(home["screens"], "MainScreen"));
  EXPECT_FALSE(Has(home["screens"], "GameScreen"));
  EXPECT_EQ(home["hall"]["settings"], "closed");
  // Fresh profile: sound off (silent), vibration on.
  EXPECT_EQ(home["hall"]["sound"], "off");
  EXPECT_EQ(home["hall"]["volume"], 0);
  EXPECT_EQ(home["hall"]["vibrator"], "on");
  EXPECT_EQ(home["sounds"], json::array());
  EXPECT_EQ(home["music"], "hall");  // named for the screen, heard once sound is on
  EXPECT_EQ(first["panel open"]["hall"]["settings"], "open");
  const json& toggled = first["toggled"];
  EXPECT_EQ(toggled["prefs"]["SoundEnable"], 1);
  EXPECT_EQ(toggled["prefs"]["VibratorEnable"], 0);
  EXPECT_EQ(toggled["hall"]["sound"], "on");
  EXPECT_EQ(toggled["hall"]["volume"], 1);
  EXPECT_EQ(toggled["hall"]["vibrator"], "off");
  // Turning sound on is heard (the button's tap comes after its action); so is the next.
  ASSERT_EQ(toggled["sounds"].size(), 2u);
  EXPECT_EQ(toggled["sounds"][0]["name"], "tap");
  EXPECT_EQ(first["panel closed"]["hall"]["settings"], "closed");

  auto second = Play("home_restart", prefs);
  ASSERT_EQ(second.size(), 3u);
  const json& restarted = second["restarted"];
  EXPECT_EQ(restarted["prefs"]["SoundEnable"], 1);
  EXPECT_EQ(restarted["prefs"]["VibratorEnable"], 0);
  EXPECT_EQ(restarted["prefs"]["LevelNum"], 2);
  EXPECT_EQ(restarted["hall"]["volume"], 1);  // the stored setting from the first frame
  const json& again = second["home again"];
  EXPECT_EQ(again["hall"]["sound"], "on");
  EXPECT_EQ(again["hall"]["vibrator"], "off");
  EXPECT_EQ(again["hall"]["settings"], "closed");
  const json& played = second["played"];
  EXPECT_EQ(played["state"], "Gaming");
  EXPECT_TRUE(Has(played["screens"], "GameScreen"));
  EXPECT_FALSE(Has(played["screens"], "MainScreen"));
  EXPECT_EQ(played["currentLevel"], 2);
  EXPECT_EQ(played["music"], "board");
  bool started = false;
  for (const json& e : played["events"])
    started |= e.value("status", "") == "Start" && e.value("progression_03", "") == "2";
  EXPECT_TRUE(started) << "the tap plays the stored level";
}

}  // namespace
