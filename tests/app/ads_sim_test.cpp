#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/app/sim_process.h"

// Banners, remote settings and analytics as a player's run shows them in `windlass sim`.
namespace {

using nlohmann::json;

constexpr double kDt = 1.0 / 60.0;

// Ad behaviour where every network declines banners at once, AdMob's row replaced by
// `admob` when given.
json NoBanners(json admob = nullptr) {
  const json none = {{"banner", {{"fill", false}, {"load_seconds", 0}}}};
  return {{"viewer", "finish"},
          {"admob", admob.is_null() ? none : admob},
          {"audience", none},
          {"unity", none}};
}

std::vector<json> Calls(const std::vector<json>& dumps, const std::string& network,
                        const std::string& call) {
  std::vector<json> out;
  for (const json& d : dumps)
    for (const json& c : d["ads"]["calls"])
      if (c["network"] == network && c["call"] == call) out.push_back(c);
  return out;
}

bool HasLog(const json& dump, const std::string& line) {
  for (const json& l : dump["log"])
    if (l == line) return true;
  return false;
}

class AdsSim : public ::testing::Test {
 protected:
  sim_process::ScratchDir dir;
};

TEST_F(AdsSim, FilledBannerAppearsAndStays) {
  const json script = {{"remote", {{"show_ad", "1"}}},
                       {"ads", NoBanners({{"banner", {{"fill", true}, {"load_seconds", 0.5}}}})},
                       {"steps", json::parse(R"([ {"frames": 1}, {"dump": "start"},
                                 {"frames": 90}, {"dump": "shown"},
                                 {"click": "AdBanner"},
                                 {"frames": 600}, {"dump": "later"} ])")}};
  const sim_process::Result r = sim_process::Run(dir, script.dump());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_TRUE(r.dumps[0]["ads"]["banner"].is_null());
  EXPECT_EQ(r.dumps[1]["ads"]["banner"], "AdMob");
  EXPECT_TRUE(HasLog(r.dumps[1], "info: HandleAdLoaded event received"));
  // The strip ("AdBanner" took the click above) stays up and no second banner is asked for.
  EXPECT_EQ(r.dumps[2]["ads"]["banner"], "AdMob");
  EXPECT_EQ(Calls(r.dumps, "AdMob", "banner load").size(), 1u);
  EXPECT_TRUE(Calls({r.dumps[2]}, "AdMob", "banner load").empty());
  EXPECT_TRUE(Calls(r.dumps, "Audience Network", "banner load").empty());
}

TEST_F(AdsSim, UnfilledBannerIsAskedForAgainEveryHalfSecondPlusTheWalk) {
  const json script = {{"remote", {{"show_ad", "1"}}},
                       {"ads", NoBanners()},
                       {"steps", json::parse(R"([ {"frames": 240}, {"dump": "end"} ])")}};
  const sim_process::Result r = sim_process::Run(dir, script.dump());
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<json> asks = Calls(r.dumps, "AdMob", "banner load");
  ASSERT_GE(asks.size(), 4u);
  EXPECT_EQ(asks[0]["frame"], 2);  // the first walk step after the driver's start
  // Between two requests: AdMob's failure (1 frame), Unity declining, the Audience
  // Network's failure, the end of the list and the report (7 frames in all), then 0.5 s.
  for (size_t i = 1; i < asks.size(); ++i) {
    SCOPED_TRACE(i);
    const double gap = asks[i]["time"].get<double>() - asks[i - 1]["time"].get<double>();
    EXPECT_GE(gap, 0.5 + 7 * kDt - 1e-3);
    EXPECT_LE(gap, 0.5 + 8 * kDt + 1e-3);
  }
  EXPECT_EQ(Calls(r.dumps, "Audience Network", "banner load").size(), asks.size());
  EXPECT_TRUE(r.dumps[0]["ads"]["banner"].is_null());
}

// The banner driver looks at "show_ad" once, at start: settings that are not ready by then
// mean no banner all run.
TEST_F(AdsSim, SettingsReadyAtStartDecideTheBanner) {
  struct Case {
    const char* name;
    const char* keys;  // script keys
    double fileDelay;  // < 0: no --remote file
    bool banner;       // a banner is asked for
    int updates;       // "onCommandCenterUpdate" lines in the run
  };
  const Case cases[] = {
      {"never delivered", "", -1, false, 1},
      {"script, ready at once", R"("remote": {"show_ad": "1"},)", -1, true, 2},
      {"script, ready after 1 s", R"("remote": {"show_ad": "1"}, "remote_delay": 1,)", -1, false,
       2},
      {"file, ready at once", "", 0, true, 2},
      {"file, ready after 1 s", "", 1, false, 2},
      {"file delay replaced by the script's", R"("remote_delay": 0,)", 1, true, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string extra;
    if (c.fileDelay >= 0)
      extra =
          "--remote '" +
          dir.Write("remote.json",
                    json{{"delay_seconds", c.fileDelay}, {"settings", {{"show_ad", "1"}}}}.dump()) +
          "'";
    // AdMob would fill a banner at once.
    const sim_process::Result r =
        sim_process::Run(dir,
                         std::string("{ ") + c.keys +
                             R"( "ads": {"admob": {"banner": {"fill": true, "load_seconds": 0}}},
      "steps": [ {"frames": 300}, {"dump": "end"} ] })",
                         extra);
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_EQ(r.dumps.size(), 1u);
    EXPECT_EQ(Calls(r.dumps, "AdMob", "banner load").size(), c.banner ? 1u : 0u);
    EXPECT_EQ(r.dumps[0]["ads"]["banner"].is_null(), !c.banner);
    int updates = 0;
    for (const json& l : r.dumps[0]["log"]) updates += l == "info: onCommandCenterUpdate";
    EXPECT_EQ(updates, c.updates);
  }
}

TEST_F(AdsSim, AdBehaviourFaultsAreRefusedBeforeTheRun) {
  struct Case {
    const char* ads;
    const char* message;
  };
  const Case cases[] = {
      {R"({"viewer": "watch"})", "ads.viewer: must be"},
      {R"({"admob": {"banner": {"fill": "maybe"}}})", "ads.admob.banner.fill: must be"},
      {R"({"unity": {"rewarded": {"load_seconds": -1}}})", "ads.unity.rewarded.load_seconds"},
      {R"({"audience": {"banners": {}}})", "ads.audience: unknown key 'banners'"},
      {R"({"audience": {"supported": false}})", "ads.audience: unknown key 'supported'"},
      {R"({"adcolony": {}})", "ads: unknown key 'adcolony'"},
      {R"([])", "ads: must be an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ads);
    const sim_process::Result r = sim_process::Run(
        dir, std::string(R"({"ads": )") + c.ads + R"(, "steps": [{"dump": "x"}]})");
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.dumps.empty());
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST_F(AdsSim, GameStartSendsEntryAndLevelStartWithTheDimension) {
  const std::string events = (dir.path() / "data" / "analytics.jsonl").string();
  const sim_process::Result r = sim_process::Run(dir, R"({
      "prefs": {"LevelNum": 4, "AB_UseALevel": true},
      "steps": [ {"frames": 2}, {"dump": "start"}, {"frames": 5}, {"dump": "quiet"},
                 {"win": true}, {"frames": 30}, {"dump": "won"} ] })",
                                                 "--analytics '" + events + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);

  const json& start = r.dumps[0]["events"];
  ASSERT_EQ(start.size(), 2u) << start.dump();
  EXPECT_EQ(start[0]["kind"], "progression");
  EXPECT_EQ(start[0]["status"], "Start");
  EXPECT_EQ(start[0]["progression_01"], "game");
  EXPECT_EQ(start[0]["progression_02"], "level");
  EXPECT_EQ(start[0]["progression_03"], "4");
  EXPECT_EQ(start[1]["kind"], "design");
  EXPECT_EQ(start[1]["event_id"], "homepage:enter");
  for (const json& e : start) EXPECT_EQ(e["custom_01"], "level-a");
  // A dump lists only what was sent since the one before.
  EXPECT_TRUE(r.dumps[1]["events"].empty());
  bool complete = false;
  for (const json& e : r.dumps[2]["events"])
    complete |=
        e["status"] == "Complete" && e["progression_01"] == "game" && e["progression_03"] == "4";
  EXPECT_TRUE(complete) << r.dumps[2]["events"].dump();

  // The file holds the same events, one object a line, in order.
  std::istringstream file(sim_process::ReadFile(events));
  std::vector<json> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(json::parse(line));
  std::vector<json> dumped;
  for (const json& d : r.dumps)
    for (const json& e : d["events"]) dumped.push_back(e);
  EXPECT_EQ(lines, dumped);
}

}  // namespace
