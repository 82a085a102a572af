// The player's saved data under the faults a phone meets: the game killed mid-write, a
// broken or newer store file, a data folder it may not write, a full disk, and stored
// values of the wrong kind. The game is the real executable, run as a child process.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "tests/app/sim_child.h"

namespace {

using app_test::LogLines;
using app_test::ReadFile;
using app_test::SimLimits;
using app_test::SimProcess;
using nlohmann::json;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class SavedData : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "windlass-saved-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
    fs::permissions(dir_, fs::perms(0755));  // the unprivileged run must reach its files
    prefs_ = dir_ + "/data/prefs.db";
    fs::create_directories(dir_ + "/data");
  }
  void TearDown() override {
    fs::permissions(dir_ + "/data", fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  std::string Script(const std::string& name, const json& script) {
    std::string path = dir_ + "/" + name;
    std::ofstream(path) << script.dump();
    return path;
  }
  struct Run {
    int status;
    std::vector<json> dumps;
    std::string err;
  };
  Run Sim(const json& script, const SimLimits& limits = {}) {
    SimProcess p(Script("script.json", script), prefs_, dir_ + "/err.txt", limits);
    Run r{0, p.Rest(), ""};
    r.status = p.Wait();
    r.err = ReadFile(dir_ + "/err.txt");
    return r;
  }
  // What a fresh start finds in the store.
  json Start() {
    Run r = Sim({{"steps", {{{"frames", 1}}, {{"dump", "start"}}}}});
    EXPECT_EQ(r.status, 0) << r.err;
    return r.dumps.empty() ? json() : r.dumps[0];
  }
  // Files next to the store that a broken store was moved to.
  std::vector<std::string> Aside() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_ + "/data"))
      if (e.path().filename().string().starts_with("prefs.db.")) out.push_back(e.path());
    return out;
  }

  std::string dir_;
  std::string prefs_;
};

// One win with its level raise, then the next board, dumped between.
json WinSteps(int wins) {
  json steps = json::array({{{"frames", 1}}});
  for (int i = 0; i < wins; ++i) {
    steps.push_back({{"win", true}});
    steps.push_back({{"frames", 13}});  // the raise comes 0.2 s of game time after the win
    steps.push_back({{"dump", "won"}});
    steps.push_back({{"next", true}});
  }
  return steps;
}

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  for (const auto& l : lines)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

TEST_F(SavedData, KilledDuringAStreamOfWinsKeepsEveryLevelItWrote) {
  json first = {{"prefs", {{"VibratorEnable", false}, {"SoundEnable", true}, {"CurrentSkinId", 3}}},
                {"steps", WinSteps(5000)}};
  json more = {{"steps", WinSteps(5000)}};
  int stored = 1;
  // Kill after a few wins, then after more: each time at whatever the game was doing.
  for (int killAfter : {3, 11, 29, 47}) {
    SCOPED_TRACE("killed after " + std::to_string(killAfter) + " wins");
    SimProcess p(Script("wins.json", stored == 1 ? first : more), prefs_, dir_ + "/err.txt");
    int seen = 0;
    for (int i = 0; i < killAfter; ++i) {
      auto d = p.NextDump();
      ASSERT_TRUE(d && d->is_object()) << ReadFile(dir_ + "/err.txt");
      seen = (*d)["levelNum"].get<int>();
      ASSERT_EQ(seen, stored + i + 1);
    }
    ASSERT_EQ(p.Kill(), 1000 + SIGKILL);

    json after = Start();
    const int now = after["levelNum"].get<int>();
    EXPECT_GE(now, seen);  // a win may have been stored after the last dump, never lost
    EXPECT_EQ(after["currentLevel"], now);
    EXPECT_EQ(after["prefs"]["VibratorEnable"], 0);
    EXPECT_EQ(after["prefs"]["SoundEnable"], 1);
    EXPECT_EQ(after["prefs"]["CurrentSkinId"], 3);
    EXPECT_FALSE(HasLine(LogLines({after}), "Preferences:")) << after["log"].dump();
    EXPECT_TRUE(Aside().empty());
    stored = now;
  }
}

struct Spoil {
  const char* name;
  const char* tag;  // the kept-aside file is "prefs.db.<tag>-<time>"
  const char* says;
  std::function<void(const std::string&)> apply;
};

void PrintTo(const Spoil& s, std::ostream* os) {
  *os << s.name;
}

class SavedDataBrokenFile : public SavedData, public ::testing::WithParamInterface<Spoil> {};

TEST_P(SavedDataBrokenFile, GameStartsFreshLogsItAndKeepsTheFileAside) {
  ASSERT_EQ(Sim({{"prefs", {{"LevelNum", 9}}}, {"steps", {{{"frames", 1}}}}}).status, 0);
  GetParam().apply(prefs_);
  const std::string bytes = ReadFile(prefs_);

  Run r = Sim({{"steps", WinSteps(1)}});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["levelNum"], 2);  // a fresh profile, and its first win is stored
  const auto aside = Aside();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(aside[0].find(std::string("prefs.db.") + GetParam().tag + "-"), std::string::npos);
  EXPECT_EQ(ReadFile(aside[0]), bytes);
  EXPECT_TRUE(HasLine(LogLines(r.dumps), std::string("error: Preferences: '") + prefs_ + "' " +
                                             GetParam().says + "; kept it as '" + aside[0] + "'"))
      << r.dumps[0]["log"].dump();
  EXPECT_EQ(Start()["levelNum"], 2);
}

void Put(const std::string& path, long offset, const std::string& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(offset);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDataBrokenFile,
    ::testing::Values(
        Spoil{"garbage", "corrupt", "is not a readable store",
              [](const std::string& p) { std::ofstream(p) << std::string(9000, 'Z'); }},
        Spoil{"truncated", "corrupt", "is not a readable store",
              [](const std::string& p) { fs::resize_file(p, 100); }},
        Spoil{"page_scribbled", "corrupt", "is not a readable store",
              [](const std::string& p) { Put(p, 4096 + 8, std::string(64, '\xff')); }},
        Spoil{"newer_format", "newer", "was written by a newer version of the game",
              [](const std::string& p) { Put(p, 60, std::string("\0\0\0\x07", 4)); }}),
    [](const auto& info) { return std::string(info.param.name); });

// As root a folder's mode bits do not stop us: the game then runs as an ordinary user.
SimLimits Unprivileged() {
  SimLimits l;
  if (::geteuid() == 0) l.user = kNobody;
  return l;
}

TEST_F(SavedData, ReadOnlyDataFolderKeepsTheStoredProgressInMemory) {
  ASSERT_EQ(Sim({{"prefs", {{"LevelNum", 6}}}, {"steps", {{{"frames", 1}}}}}).status, 0);
  fs::permissions(prefs_, fs::perms(0444));
  fs::permissions(dir_ + "/data", fs::perms(0555));
  const std::string bytes = ReadFile(prefs_);

  Run r = Sim({{"steps", WinSteps(2)}}, Unprivileged());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[0]["levelNum"], 7);
  EXPECT_EQ(r.dumps[1]["levelNum"], 8);
  EXPECT_TRUE(HasLine(LogLines(r.dumps), "warning: Preferences: '" + prefs_ +
                                             "' cannot be written; keeping preferences in "
                                             "memory only"))
      << r.dumps[0]["log"].dump();
  EXPECT_EQ(ReadFile(prefs_), bytes);
  EXPECT_TRUE(Aside().empty());
}

TEST_F(SavedData, ReadOnlyDataFolderWithoutAStorePlaysFromDefaults) {
  fs::permissions(dir_ + "/data", fs::perms(0555));
  Run r = Sim({{"steps", WinSteps(1)}}, Unprivileged());
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["levelNum"], 2);
  EXPECT_TRUE(HasLine(LogLines(r.dumps), "warning: Preferences: folder '" + dir_ +
                                             "/data' cannot be created or written"))
      << r.dumps[0]["log"].dump();
  EXPECT_FALSE(fs::exists(prefs_));
}

TEST_F(SavedData, FullDiskKeepsPlayingAndLeavesTheOldStoreIntact) {
  ASSERT_EQ(Sim({{"prefs", {{"LevelNum", 4}}}, {"steps", {{{"frames", 1}}}}}).status, 0);
  const std::string bytes = ReadFile(prefs_);
  SimLimits full;
  full.maxFileBytes = 4096;  // below the store's size: no transaction can be written

  Run r = Sim({{"steps", WinSteps(2)}}, full);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[1]["levelNum"], 6);  // play goes on with the values held in memory
  EXPECT_TRUE(HasLine(LogLines(r.dumps), "error: Preferences: could not save to '" + prefs_ + "'"))
      << r.dumps[0]["log"].dump();
  EXPECT_EQ(ReadFile(prefs_), bytes);
  EXPECT_TRUE(Aside().empty());
  EXPECT_EQ(Start()["levelNum"], 4);  // the last state the disk took, readable as ever
}

TEST_F(SavedData, SkippingTheTopLevelKeepsIt) {
  json video = {{"rewarded", {{"fill", true}, {"load_seconds", 1}}}};
  Run r = Sim(
      {{"prefs", {{"LevelNum", INT_MAX}}},
       {"remote", {{"show_ad", "1"}}},
       {"ads",
        {{"viewer", "finish"},
         {"rewarded_seconds", 1},
         {"admob", video},
         {"audience", video},
         {"unity", video}}},
       {"steps",
        {{{"frames", 122}}, {{"click", "SkipButton"}}, {{"frames", 122}}, {{"dump", "skipped"}}}}});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_TRUE(HasLine(LogLines(r.dumps), "RewardedVideo")) << r.dumps[0]["log"].dump();
  EXPECT_EQ(r.dumps[0]["prefs"]["LevelNum"], INT_MAX);
  EXPECT_EQ(r.dumps[0]["state"], "Gaming");
}

struct StoredValue {
  const char* name;
  json prefs;
  int levelNum;           // after start-up
  json storedAfterStart;  // keys to values in the store after start-up
};

void PrintTo(const StoredValue& v, std::ostream* os) {
  *os << v.name;
}

class SavedDataStoredValue : public SavedData, public ::testing::WithParamInterface<StoredValue> {};

TEST_P(SavedDataStoredValue, IsUsedOrReplacedByTheDefaultAndPlayGoesOn) {
  const StoredValue& c = GetParam();
  json steps = WinSteps(1);
  steps.insert(steps.begin() + 1, json::object({{"dump", "start"}}));
  Run r = Sim({{"prefs", c.prefs}, {"steps", steps}});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u);
  const json& start = r.dumps[0];
  EXPECT_EQ(start["state"], "Gaming");
  EXPECT_EQ(start["levelNum"], c.levelNum);
  for (auto& [key, value] : c.storedAfterStart.items())
    EXPECT_EQ(start["prefs"][key], value) << key;
  const int raised = c.levelNum == INT_MAX ? INT_MAX : c.levelNum + 1;
  EXPECT_EQ(r.dumps[1]["levelNum"], raised);
  EXPECT_EQ(r.dumps[1]["prefs"]["LevelNum"], raised);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDataStoredValue,
    ::testing::Values(
        // Ints are used as stored; the catalogue serves board 01 for levels below 1.
        StoredValue{"negative_level", {{"LevelNum", -5}}, -5, {{"LevelNum", -5}}},
        StoredValue{"zero_level", {{"LevelNum", 0}}, 0, {{"LevelNum", 0}}},
        // The top level stays the top level instead of wrapping to a negative one.
        StoredValue{"largest_level", {{"LevelNum", INT_MAX}}, INT_MAX, {{"LevelNum", INT_MAX}}},
        // A value of another kind counts as absent: the default is used and stored.
        StoredValue{"level_as_text", {{"LevelNum", "12abc"}}, 1, {{"LevelNum", 1}}},
        StoredValue{"level_as_float", {{"LevelNum", 3.5}}, 1, {{"LevelNum", 1}}},
        StoredValue{"bools_of_other_values",
                    {{"VibratorEnable", 5}, {"SoundEnable", "yes"}, {"IsNeedTutorials", -1}},
                    1,
                    {{"VibratorEnable", 1}, {"SoundEnable", 0}, {"IsNeedTutorials", 1}}},
        StoredValue{"skin_values_with_junk",
                    {{"UnlockedSkin", "3|x||99999999999| 7 |-2|\u00e9"}, {"CurrentSkinId", -3}},
                    1,
                    {{"CurrentSkinId", -3}}},
        StoredValue{"skin_id_as_text",
                    {{"CurrentSkinId", "two"}, {"SkinRewardToPlayed", 0.5}},
                    1,
                    {{"CurrentSkinId", 0}, {"SkinRewardToPlayed", -1}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
