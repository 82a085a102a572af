#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "sim_process.h"

// The flows around the hall and the skin offer, played in `windlass sim` from the scripts
// in hall/: the skin reward taken and declined, the level-one guide, the pause popup, the
// main screen with its settings, kept across a restart with the same --prefs file.
namespace {

using nlohmann::json;

class HallFlows : public ::testing::Test {
 protected:
  // Runs hall/NAME.json on the one-rope board of hall/board.json; the dumps by label.
  std::map<std::string, json> Play(const std::string& name, const std::string& extra = "") {
    json script = json::parse(sim_process::ReadFile(std::string(HALL_DIR) + "/" + name + ".json"));
    script["board"] = std::string(HALL_DIR) + "/board.json";
    const sim_process::Result r = sim_process::Run(dir, script.dump(), extra);
    EXPECT_EQ(r.status, 0) << name << ": " << r.err;
    std::map<std::string, json> byLabel;
    for (const json& d : r.dumps) byLabel[d["label"]] = d;
    return byLabel;
  }
  sim_process::ScratchDir dir;
};

bool Has(const json& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}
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

}  // namespace
