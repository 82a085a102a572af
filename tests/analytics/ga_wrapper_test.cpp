/*
 * Checks the analytics wrapper against an SDK object that records what it is sent: the kind, id
 * and parts of each event, the remote settings and their defaults, the stored A/B flag, and the
 * file the events go to. The fixture supplies keys through the build settings, Start attaches the
 * component, and the tests then read the recorded events or the wrapper's static getters. Remote
 * settings arrive and the events file is written as the world steps, so tests step before looking
 * at them. Process-wide state such as environment variables and the file size limit is put back
 * after use.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "analytics/build_settings.h"
#include "analytics/ga_wrapper.h"
#include "analytics/sdk/game_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/prefs/pref_store.h"
#include "tests/support/log_capture.h"

namespace {

// Named constants because a later test searches the events file, the event dump and the log for
// these same values.
constexpr const char* kGameKey = "5c6bcb5402204249437fb5a7a80a4959";
constexpr const char* kSecretKey = "16cc472e91296c839529e85491535e7e48899a1d";

class GAWrapperTest : public ::testing::Test {
 protected:
  // Runs before any test calls Start, so the wrapper finds the keys when it comes up.
  void SetUp() override {
    build_settings::Override({{"analytics", {{"game_key", kGameKey}, {"secret_key", kSecretKey}}}});
  }
  // The override is not tied to the fixture object, so it is removed here or the next test would
  // inherit these keys.
  void TearDown() override { build_settings::Override(nullptr); }

  // The wrapper is usable as soon as this returns: tests send events and check the start-up log
  // lines without stepping the world first.
  GAWrapper* Start() {
    auto* go = engine::GameObject::Create("GAWrapper");
    return go->AddComponent<GAWrapper>();
  }
  sdk::GameAnalytics& ga() { return sdk::GameAnalytics::Get(); }
  // With no delay set, one step is enough for the values to become readable. A delivery replaces
  // the earlier set as a whole, so a key left out goes back to its default.
  void Deliver(std::map<std::string, std::string> values) {
    ga().SetRemoteSettings(std::move(values));
    world.Step(0.016f);
  }

  engine::World world;
};

// One row of the event table. The kind decides which fields are compared: a design row uses just
// idOrStatus, a progression row adds the parts, and a resource row adds the amount as well.
struct EventCase {
  const char* name;
  // A function and not a method pointer, so that each row can pass its own arguments.
  std::function<void(GAWrapper&)> send;
  const char* kind;
  std::string idOrStatus;          // design id, or progression status, or resource flow
  std::vector<std::string> parts;  // progression parts, or currency/item type/item id
  float amount = 0;                // resource only
};

TEST_F(GAWrapperTest, EveryEventHasItsKindIdAndParts) {
  using P = std::vector<std::string>;
  // The strings are matched exactly, including case and spaces: "Skin_get" and "skin_get" are
  // different ids here. Rows with two numbers use different ones so that a swap shows.
  // PE_ResetClickCount(7, 3), for instance, must send "3" before "7", the reverse of its
  // arguments.
  const std::vector<EventCase> cases = {
      {"DE_Enter", [](GAWrapper& g) { g.DE_Enter(); }, "design", "homepage:enter", {}},
      {"DE_Sound", [](GAWrapper& g) { g.DE_Sound(); }, "design", "homepage:set:sound", {}},
      {"DE_Vibrate", [](GAWrapper& g) { g.DE_Vibrate(); }, "design", "homepage:set:vibrate", {}},
      {"DE_ShopRandom",
       [](GAWrapper& g) { g.DE_ShopRandom(); },
       "design",
       "homepage:shop:random",
       {}},
      {"DE_ShopSelect",
       [](GAWrapper& g) { g.DE_ShopSelect(7); },
       "design",
       "homepage:shop:skin_7",
       {}},
      {"DE_PushEnter", [](GAWrapper& g) { g.DE_PushEnter(); }, "design", "push:enter", {}},
      {"RepeatDead",
       [](GAWrapper& g) { g.HomePageGamePageLevelRepeatDead(12, 4); },
       "design",
       "homePage:gamePage:repeat:repeat_12:4",
       {}},
      {"MainPageClick",
       [](GAWrapper& g) { g.OnUserEnterMainPageClickButtonDesignEvent(); },
       "design",
       "homePage: enter",
       {}},
      {"Start", [](GAWrapper& g) { g.OnProgressionStart(3); }, "progression", "Start",
       P{"game", "level", "3"}},
      {"Complete", [](GAWrapper& g) { g.OnProgressionComplete(4); }, "progression", "Complete",
       P{"game", "level", "4"}},
      {"FailScore", [](GAWrapper& g) { g.OnProgressionFailScore(-1); }, "progression", "Fail",
       P{"game", "level", "-1"}},
      {"ClickNext", [](GAWrapper& g) { g.OnProgressionClickNextLevel(5); }, "progression",
       "Complete", P{"resultPage", "next level", "5"}},
      {"ResetClick", [](GAWrapper& g) { g.PE_ResetClick(6); }, "progression", "Complete",
       P{"continuePage", "replay", "6"}},
      {"ResetClickCount", [](GAWrapper& g) { g.PE_ResetClickCount(7, 3); }, "progression",
       "Complete", P{"continuePage2", "3", "7"}},
      {"SkinRewardClick", [](GAWrapper& g) { g.PE_SkinRewardClick(true, 2); }, "progression",
       "Complete", P{"Skin_get", "use", "2"}},
      {"SkinRewardClickNo", [](GAWrapper& g) { g.PE_SkinRewardClick(false, 2); }, "progression",
       "Complete", P{"Skin_get", "no", "2"}},
      {"SKinRewardGet", [](GAWrapper& g) { g.PE_SKinRewardGet(9); }, "progression", "Complete",
       P{"SkinGet_page", "9"}},
      {"CoinReviveClick", [](GAWrapper& g) { g.PE_CoinReviveClick(true, 8); }, "progression",
       "Fail", P{"continuePage", "gold", "8"}},
      {"CoinReviveClickNo", [](GAWrapper& g) { g.PE_CoinReviveClick(false, 8); }, "progression",
       "Fail", P{"continuePage", "no", "8"}},
      {"VideoReviveClick", [](GAWrapper& g) { g.PE_VideoReviveClick(true, 8); }, "progression",
       "Fail", P{"Continue_get", "video", "8"}},
      {"VideoReviveClickNo", [](GAWrapper& g) { g.PE_VideoReviveClick(false, 8); }, "progression",
       "Fail", P{"Continue_get", "no", "8"}},
      {"VideoRevive", [](GAWrapper& g) { g.PE_VideoRevive(8); }, "progression", "Fail",
       P{"ContinueGet_page", "life_video", "8"}},
      {"SuccessInterstitial", [](GAWrapper& g) { g.PE_SuccessPageInterstitialOnClickNext(10); },
       "progression", "Complete", P{"ReplayPage", "carry", "10"}},
      {"FailInterstitial", [](GAWrapper& g) { g.PE_FailPageInterstitialOnClickRestart(10); },
       "progression", "Fail", P{"ReplayPage2", "replay", "10"}},
      {"DoubleCoinClick", [](GAWrapper& g) { g.PE_DoubleCoinClick(true, 1); }, "progression",
       "Complete", P{"resultPage", "rewardVideo", "1"}},
      {"DoubleCoinClickNo", [](GAWrapper& g) { g.PE_DoubleCoinClick(false, 1); }, "progression",
       "Complete", P{"resultPage", "no", "1"}},
      {"TreasureClick", [](GAWrapper& g) { g.PE_TreasureClick(true, 1); }, "progression",
       "Complete", P{"treasurePage", "video", "1"}},
      {"TreasureClickNo", [](GAWrapper& g) { g.PE_TreasureClick(false, 1); }, "progression",
       "Complete", P{"treasurePage", "no", "1"}},
      {"DoubleCoinGet", [](GAWrapper& g) { g.PE_DoubleCoinGet(11); }, "progression", "Complete",
       P{"rewardVideo_page", "11"}},
      {"TreasureGet", [](GAWrapper& g) { g.PE_TreasureGet(11); }, "progression", "Complete",
       P{"treasureGet_page", "11"}},
      {"CoinReive", [](GAWrapper& g) { g.PE_CoinReive(12); }, "progression", "Fail",
       P{"continuePage", "life_get", "12"}},
      {"SkipClick", [](GAWrapper& g) { g.PE_SkipClick(13); }, "progression", "Complete",
       P{"skip_get", "click", "13"}},
      {"Skip", [](GAWrapper& g) { g.PE_Skip(13); }, "progression", "Complete",
       P{"skip_get", "videoAd", "13"}},
      {"ReviveTimeClick", [](GAWrapper& g) { g.PE_ReviveTimeClick(true, 14); }, "progression",
       "Fail", P{"timePage", "timevideo", "14"}},
      {"ReviveTimeClickNo", [](GAWrapper& g) { g.PE_ReviveTimeClick(false, 14); }, "progression",
       "Fail", P{"timePage", "no", "14"}},
      {"ReviveTime", [](GAWrapper& g) { g.PE_ReviveTime(14); }, "progression", "Fail",
       P{"timevideo_Page", "time_video", "14"}},
      {"ChallengeTimeout", [](GAWrapper& g) { g.PE_ChallengeFail(15, true); }, "progression",
       "Fail", P{"continuePage3", "time", "15"}},
      {"ChallengeBomb", [](GAWrapper& g) { g.PE_ChallengeFail(15, false); }, "progression", "Fail",
       P{"continuePage3", "bomb", "15"}},
      {"VideRevive", [](GAWrapper& g) { g.RE_VideRevive(); }, "resource", "Source",
       P{"life", "Continue", "videoAd"}, 1},
      {"VideoSkin", [](GAWrapper& g) { g.RE_VideoSkin(); }, "resource", "Source",
       P{"skin", "Skin_get", "videoAd"}, 1},
      {"TimeRevive", [](GAWrapper& g) { g.RE_TimeRevive(); }, "resource", "Source",
       P{"time", "continue", "videoAd"}, 5},
      {"ShopBuySkin", [](GAWrapper& g) { g.RE_ShopBuySkin(3, 500); }, "resource", "Sink",
       P{"gold", "skin", "skin_3"}, 500},
      {"VideoDoubleCoin", [](GAWrapper& g) { g.RE_VideoDoubleCoin(); }, "resource", "Source",
       P{"chance", "bonus_coins", "videoAd"}, 1},
      {"VideoTwoKey", [](GAWrapper& g) { g.RE_VideoTwoKey(); }, "resource", "Source",
       P{"key", "key_get", "videoAd"}, 2},
      {"ShopVideoSkin", [](GAWrapper& g) { g.RE_ShopVideoSkin(); }, "resource", "Source",
       P{"skin", "skin_get", "ramdom_video"}, 1},
      {"CoinRevive", [](GAWrapper& g) { g.RE_CoinRevive(); }, "resource", "Source",
       P{"life", "continue", "gold"}, 1},
      {"VideoSkip", [](GAWrapper& g) { g.RE_VideoSkip(); }, "resource", "Source",
       P{"skip", "skip_get", "videoAd"}, 1},
  };
  // One wrapper serves the whole table, so events pile up and each case compares against the count
  // taken just before its call.
  GAWrapper* g = Start();
  for (const EventCase& c : cases) {
    SCOPED_TRACE(c.name);
    size_t before = ga().events().size();
    c.send(*g);
    // Stops the test here if nothing was sent, since back() would otherwise read the previous
    // case's event, or an empty list in the first case.
    ASSERT_EQ(ga().events().size(), before + 1);
    const sdk::AnalyticsEvent& e = ga().events().back();
    EXPECT_EQ(e.kind, c.kind);
    if (e.kind == "design") {
      EXPECT_EQ(e.eventId, c.idOrStatus);
    } else if (e.kind == "progression") {
      EXPECT_EQ(e.status, c.idOrStatus);
      // The whole list is compared, so an event with two parts, such as "SkinGet_page" and "9",
      // must not carry a third.
      EXPECT_EQ(e.progression, c.parts);
    } else {
      EXPECT_EQ(e.flow, c.idOrStatus);
      EXPECT_EQ((std::vector<std::string>{e.currency, e.itemType, e.itemId}), c.parts);
      EXPECT_FLOAT_EQ(e.amount, c.amount);
    }
  }
}

TEST_F(GAWrapperTest, NextLevelClickLogsTheLevelBeforeSending) {
  GAWrapper* g = Start();
  // Opened after Start to keep the start-up lines out, because the comparison below allows exactly
  // one line.
  testing_support::LogCapture log;
  g->OnProgressionClickNextLevel(5);
  EXPECT_EQ(log.lines(), std::vector<std::string>{"next level:5"});
}

// Covers the overload with a signature and the one without. Both can be called, but neither adds
// an event.
TEST_F(GAWrapperTest, BusinessEventsSendNothing) {
  GAWrapper* g = Start();
  size_t before = ga().events().size();
  g->NewBusinessEvent("USD", 99, "pack", "p1", "card", "receipt", "signature");
  g->NewBusinessEvent("USD", 99, "pack", "p1", "card", "receipt");
  EXPECT_EQ(ga().events().size(), before);
}

TEST_F(GAWrapperTest, StartUpLogsTheUpdateHandlerAndNotReady) {
  // Opened before Start because the expected lines are logged while the component is being added.
  testing_support::LogCapture log;
  Start();
  EXPECT_EQ(GAWrapper::Instance.get(), world.FindActive("GAWrapper")->GetComponent<GAWrapper>());
  // The update handler runs once at start-up as well, when no settings have arrived, hence the
  // "false" line that follows.
  EXPECT_TRUE(log.Contains("onCommandCenterUpdate"));
  EXPECT_TRUE(log.Contains("IsCommandCenterReady false"));
}

TEST_F(GAWrapperTest, SettingsReadDefaultsUntilReady) {
  Start();
  // Holds the settings back for one simulated second, so the getters can be read on both sides of
  // their arrival.
  ga().SetRemoteDelay(1.0);
  // Each value differs from its default and from the other five, so a getter that falls back or
  // reads the wrong key is caught.
  ga().SetRemoteSettings({{"show_ad", "1"},
                          {"in_startlv", "5"},
                          {"in_interval", "40"},
                          {"in_played", "2"},
                          {"in_ruler", "0"},
                          {"in_order", "3"}});
  // Used twice, right after the settings are handed over and again just before they are due, since
  // both reads must give the same defaults.
  auto defaults = [] {
    EXPECT_FALSE(GAWrapper::ShowAd());
    EXPECT_EQ(GAWrapper::InterstitialStartLevel(), 3);
    EXPECT_EQ(GAWrapper::InterstitialInterval(), 25);
    EXPECT_EQ(GAWrapper::InterstitialLevel(), 1);
    EXPECT_EQ(GAWrapper::InterstitialRuler(), 1);
    EXPECT_EQ(GAWrapper::InterstitialOrderRuler(), 0);
  };
  defaults();
  // Stops at 0.9 s, short of the 1.0 s delay. The 0.2 s run further down takes the total to 1.1 s
  // and past it.
  world.Run(0.9f, 0.1f);
  defaults();
  // A fresh capture, so that the "false" line from start-up cannot be mistaken for one logged now.
  testing_support::LogCapture log;
  world.Run(0.2f, 0.1f);
  // The update notification reaches the wrapper's handler, now with the settings ready.
  EXPECT_TRUE(log.Contains("onCommandCenterUpdate"));
  EXPECT_FALSE(log.Contains("IsCommandCenterReady false"));
  EXPECT_TRUE(GAWrapper::ShowAd());
  EXPECT_EQ(GAWrapper::InterstitialStartLevel(), 5);
  EXPECT_EQ(GAWrapper::InterstitialInterval(), 40);
  EXPECT_EQ(GAWrapper::InterstitialLevel(), 2);
  EXPECT_EQ(GAWrapper::InterstitialRuler(), 0);
  EXPECT_EQ(GAWrapper::InterstitialOrderRuler(), 3);
  // Every read asks again: a later delivery shows at once.
  Deliver({{"show_ad", "0"}});
  EXPECT_FALSE(GAWrapper::ShowAd());
  // The last delivery held just "show_ad", so the interval returns to 25 and does not keep the 40
  // from before.
  EXPECT_EQ(GAWrapper::InterstitialInterval(), 25);  // absent now
}

// Five seconds go by with no settings handed over: time alone must not make them ready, and the
// getter stays at its default.
TEST_F(GAWrapperTest, SettingsWithoutASourceNeverBecomeReady) {
  Start();
  world.Run(5.0f, 0.1f);
  EXPECT_FALSE(ga().IsRemoteConfigsReady());
  EXPECT_FALSE(GAWrapper::ShowAd());
}

// Spaces, tabs and newlines around the number are accepted, as is a single sign. The rest must be
// one whole number that fits 32 bits, or the getter returns its default and not zero: "40.5", "4
// 0" and "2147483648" all give 25.
TEST_F(GAWrapperTest, RemoteIntegerParse) {
  struct Case {
    const char* text;
    int interval;  // "in_interval", default 25
    // On for each value that parses and is not zero, so "2" and "-3" switch ads on while "0" and
    // unreadable text leave them off.
    bool showAd;   // "show_ad", default off
  };
  // The smallest int is written as a subtraction because 2147483648 by itself does not fit in an
  // int.
  const Case cases[] = {
      {"40", 40, true},
      {" 40 ", 40, true},
      {"\t40\n", 40, true},
      {"+7", 7, true},
      {"-3", -3, true},
      {"0", 0, false},
      {"2", 2, true},
      {"40.5", 25, false},
      {"", 25, false},
      {"   ", 25, false},
      {"abc", 25, false},
      {"4 0", 25, false},
      {"+", 25, false},
      {"--1", 25, false},
      {"2147483647", 2147483647, true},
      {"-2147483648", -2147483647 - 1, true},
      {"2147483648", 25, false},
      {"-2147483649", 25, false},
      {"99999999999999999999", 25, false},
  };
  Start();
  for (const Case& c : cases) {
    // The quotes make the empty and blank texts visible in a failure message.
    SCOPED_TRACE(std::string("\"") + c.text + "\"");
    Deliver({{"in_interval", c.text}, {"show_ad", c.text}});
    // Settings that have not arrived also give the defaults, so without this check the rejected
    // texts would pass for the wrong reason.
    ASSERT_TRUE(ga().IsRemoteConfigsReady());
    EXPECT_EQ(GAWrapper::InterstitialInterval(), c.interval);
    EXPECT_EQ(GAWrapper::ShowAd(), c.showAd);
  }
}

TEST_F(GAWrapperTest, CustomDimensionFollowsTheStoredFlag) {
  for (int stored : {1, 0}) {
    SCOPED_TRACE(stored);
    engine::World w;
    // Stored before Start, because the wrapper takes up the flag while it is coming up.
    engine::Prefs::Store().SetInt("AB_UseALevel", stored);
    GAWrapper* g = Start();
    EXPECT_EQ(g->ABTest->UseALevel.Value(), stored == 1);
    g->DE_Enter();
    // Read from the event itself, which shows that the dimension travels with what is sent and is
    // not just set on the SDK.
    EXPECT_EQ(sdk::GameAnalytics::Get().events().back().customDimension01,
              stored ? "level-a" : "level-b");
  }
}

// The first run seeds the generator with the clock's millisecond and takes "level-a" when the
// first draw is below 0.5. Milliseconds whose draw falls just either side of 0.5 pin the
// threshold; the seed is pinned by all of them.
TEST_F(GAWrapperTest, FlagIsDrawnAndStoredOnTheFirstRun) {
  struct Case {
    int millisecond;
    bool useA;  // the first draw after seeding with it, in the comment
  };
  // The first two rows lie about 0.001 apart around the threshold: at 0.499 the draw 0.49908 would
  // no longer count as below it, and at 0.501 the draw 0.50019 would. The last two sit near the
  // ends of the range.
  const Case cases[] = {
      {879, true},   // 0.49908
      {499, false},  // 0.50019
      {956, true},   // 0.00032
      {1, false},    // 0.99968
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.millisecond);
    engine::World w;
    // Must come before Start, where the seed is taken. The date and time stay the same in each
    // case, so the millisecond alone changes the draw.
    engine::Clock::SetStart({2026, 1, 1, 10, 0, 0, c.millisecond});
    // A flag that is already stored would be used as it is, and the case would then say nothing
    // about the draw.
    ASSERT_FALSE(engine::Prefs::Store().HasKey("AB_UseALevel"));
    GAWrapper* g = Start();
    ASSERT_TRUE(engine::Prefs::Store().HasKey("AB_UseALevel"));
    EXPECT_EQ(g->ABTest->UseALevel.Value(), c.useA);
    // The drawn choice is written back as 1 or 0, the form the previous test stores by hand, so a
    // later run finds it and keeps the same group.
    EXPECT_EQ(engine::Prefs::Store().GetInt("AB_UseALevel"), c.useA ? 1 : 0);
    EXPECT_EQ(ga().customDimension01(), c.useA ? "level-a" : "level-b");
  }
}

// The events file sits beside the preference store and the build settings under the assets
// root, whatever the environment says; a second way of working them out once sent the events
// into the working folder.
TEST(AnalyticsFiles, FollowTheDataFolderAndTheAssetsRoot) {
  // The process id keeps test runs going on at the same time out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("windlass-gaf-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  struct Saved {
    const char* name;
    // Empty means the variable was not set, which differs from being set to an empty text. The
    // restore loop needs this to choose between setenv and unsetenv.
    std::optional<std::string> value;
  } saved[] = {{"XDG_DATA_HOME", {}}, {"HOME", {}}, {"WINDLASS_ASSETS", {}}};
  // The values are copied into strings because the pointer from getenv may not stay valid once
  // setenv changes the variable.
  for (auto& s : saved)
    if (const char* v = getenv(s.name)) s.value = v;
  for (const char* dataHome : {"abs", "relative/ignored"}) {
    SCOPED_TRACE(dataHome);
    // "abs" is just a marker, replaced by an absolute path in the temporary folder. The other
    // entry is passed on as written, to try a relative data folder.
    std::string value = dataHome[0] == 'a' ? (dir / "data").string() : dataHome;
    setenv("XDG_DATA_HOME", value.c_str(), 1);
    // Pointed at the temporary folder too, so that a path built from the home folder does not lead
    // into the user's own files.
    setenv("HOME", (dir / "home").c_str(), 1);
    setenv("WINDLASS_ASSETS", (dir / "assets").c_str(), 1);
    std::string prefs = engine::PrefStore::DefaultPath();
    // An in-memory store has no folder, and the comparison below needs one to cut out of the path.
    ASSERT_NE(prefs, ":memory:");
    // The expected path is built from the preference store's own answer, so the check is that the
    // two agree on a folder, whichever one that is.
    EXPECT_EQ(sdk::GameAnalytics::DefaultEventsPath(),
              prefs.substr(0, prefs.rfind('/')) + "/analytics.jsonl");
    EXPECT_EQ(build_settings::Path(), (dir / "assets/config/build-settings.json").string());
  }
  for (auto& s : saved)
    if (s.value)
      setenv(s.name, s.value->c_str(), 1);
    else
      unsetenv(s.name);
  std::filesystem::remove_all(dir);
}

TEST_F(GAWrapperTest, EventsFileHoldsOneObjectALineWithoutTheKeys) {
  auto dir = std::filesystem::temp_directory_path() / ("windlass-ga-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // Opened before Start so that the search for the keys at the end covers the start-up lines as
  // well.
  testing_support::LogCapture log;
  ga().SetEventsPath((dir / "analytics.jsonl").string());
  GAWrapper* g = Start();
  g->DE_Enter();
  g->OnProgressionStart(1);
  g->RE_ShopBuySkin(3, 500);
  // Takes the events recorded since the last call and moves the mark, so the second call finds
  // nothing.
  auto dump = ga().TakeSinceMark();
  EXPECT_EQ(dump.size(), 3u);
  EXPECT_TRUE(ga().TakeSinceMark().empty());
  world.Step(0.016f);  // written at the end of the frame

  std::ifstream in(dir / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // The lines are also joined into one text, which the search for the keys goes through.
  std::string all, line;
  while (std::getline(in, line)) {
    all += line;
    lines.push_back(nlohmann::json::parse(line));
  }
  ASSERT_EQ(lines.size(), 3u);
  // The group is drawn on a first run, so the name is read from the SDK and not written into the
  // test.
  const std::string dim = ga().customDimension01();
  EXPECT_EQ(lines[0]["kind"], "design");
  EXPECT_EQ(lines[0]["event_id"], "homepage:enter");
  EXPECT_EQ(lines[0]["custom_01"], dim);
  EXPECT_EQ(lines[1]["kind"], "progression");
  EXPECT_EQ(lines[1]["status"], "Start");
  EXPECT_EQ(lines[1]["progression_01"], "game");
  EXPECT_EQ(lines[1]["progression_02"], "level");
  EXPECT_EQ(lines[1]["progression_03"], "1");
  EXPECT_EQ(lines[2]["kind"], "resource");
  EXPECT_EQ(lines[2]["flow"], "Sink");
  EXPECT_EQ(lines[2]["currency"], "gold");
  EXPECT_EQ(lines[2]["amount"], 500.0);
  EXPECT_EQ(lines[2]["item_type"], "skin");
  EXPECT_EQ(lines[2]["item_id"], "skin_3");

  std::string dumped;
  for (auto& e : dump) dumped += e.ToJson().dump();
  // Each key is looked for in three places: the events file, the dumped events and the captured
  // log.
  for (const char* secret : {kGameKey, kSecretKey}) {
    EXPECT_EQ(all.find(secret), std::string::npos);
    EXPECT_EQ(dumped.find(secret), std::string::npos);
    for (const std::string& l : log.lines()) EXPECT_EQ(l.find(secret), std::string::npos) << l;
  }
  // Shows that the keys were present and accepted. Without this, their absence from the output
  // would prove little.
  EXPECT_TRUE(ga().HasValidKeys());
  std::filesystem::remove_all(dir);
}

// One failed write used to leave the file stream failed for the rest of the run, silently.
TEST_F(GAWrapperTest, EventsSentWhileTheDiskIsFullReachTheFileOnceItTakesThemAgain) {
  auto dir =
      std::filesystem::temp_directory_path() / ("windlass-ga-full-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  const std::string path = (dir / "analytics.jsonl").string();
  ga().SetEventsPath(path);
  GAWrapper* g = Start();
  g->DE_Enter();
  // Gets the first event into the file while writing still works, so the file exists and its size
  // can serve as the limit.
  world.Step(0.016f);
  testing_support::LogCapture log;
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  // The soft limit is the file's present size, so one more byte is refused. The hard limit stays
  // as it was, which lets the old soft limit be restored afterwards. With SIGXFSZ ignored, a
  // refused write returns an error and does not end the process.
  rlimit full{std::filesystem::file_size(path), old.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &full);  // no write may make the file grow
  for (int level = 1; level <= 3; ++level) {
    g->OnProgressionStart(level);
    world.Step(0.016f);
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  // Three frames failed to write, but the trouble is reported once.
  EXPECT_EQ(log.At(engine::LogLevel::Warning).size(), 1u);
  // Sent after the limit is lifted, so the three held events have to reach the file ahead of it.
  g->OnProgressionComplete(3);
  world.Step(0.016f);

  std::ifstream in(path);
  std::vector<std::string> sent;
  for (std::string line; std::getline(in, line);) {
    const auto j = nlohmann::json::parse(line);
    // Folds each event into one short text. Fields that its kind lacks count as empty, so the
    // design event gives "homepage:enter" and the start of level 1 gives "Start1".
    sent.push_back(j.value("event_id", "") + j.value("status", "") + j.value("progression_03", ""));
  }
  // Comparing the full list shows that no event was lost, repeated or written out of order.
  EXPECT_EQ(sent, (std::vector<std::string>{"homepage:enter", "Start1", "Start2", "Start3",
                                            "Complete3"}));
  std::filesystem::remove_all(dir);
}

TEST_F(GAWrapperTest, MalformedKeysAreReportedWithoutTheirValues) {
  // Replaces the fixture's keys before Start, with one value in the wrong form and the other
  // empty.
  build_settings::Override({{"analytics", {{"game_key", "short-key-xyz"}, {"secret_key", ""}}}});
  testing_support::LogCapture log;
  Start();
  EXPECT_FALSE(ga().HasValidKeys());
  EXPECT_TRUE(log.Contains("game key or secret key is missing or malformed"));
  // The message may say that a key is wrong, but the rejected value itself must not appear in the
  // log.
  for (const std::string& l : log.lines()) EXPECT_EQ(l.find("short-key-xyz"), std::string::npos);
}

TEST_F(GAWrapperTest, RemoteFileGivesSettingsAndDelay) {
  auto path = std::filesystem::temp_directory_path() /
              ("windlass-remote-" + std::to_string(getpid()) + ".json");
  // The stream is a temporary, so the file is closed and complete when the statement ends, before
  // it is loaded. One setting is a number and the other a string, and both forms must be accepted.
  std::ofstream(path) << R"({"delay_seconds": 0.5, "settings": {"show_ad": 1, "in_played": "2"}})";
  Start();
  ASSERT_TRUE(ga().LoadRemoteSettingsFile(path.string()));
  // Reaches 0.3 s, before the file's 0.5 s delay is over. The second run ends at 0.6 s, after it.
  world.Run(0.3f, 0.1f);
  EXPECT_FALSE(GAWrapper::ShowAd());
  world.Run(0.3f, 0.1f);
  EXPECT_TRUE(GAWrapper::ShowAd());
  EXPECT_EQ(GAWrapper::InterstitialLevel(), 2);
  std::filesystem::remove(path);
  // With the file gone, loading reports failure through its return value.
  EXPECT_FALSE(ga().LoadRemoteSettingsFile(path.string()));
}

}  // namespace
