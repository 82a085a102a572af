// The player's saved data under the faults a phone meets: the game killed mid-write, a
// broken or newer store file, a data folder it may not write, a full disk, and stored
// values of the wrong kind. The game is the real executable, run as a child process.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/prefs/pref_store.h"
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
    if (mounted_) ::umount2((dir_ + "/data").c_str(), MNT_DETACH);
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

  // Everything in the data folder, by name.
  std::vector<std::string> DataFiles() const {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir_ + "/data")) out.push_back(e.path().filename());
    return out;
  }

  std::string dir_;
  std::string prefs_;
  bool mounted_ = false;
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
                                             "' cannot be written (Permission denied); keeping "
                                             "preferences in memory and trying again"))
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

// The issue a player meets with a window game open while a second game runs on the same
// store: the second reads it, plays on in its own memory and never writes over the first.
TEST_F(SavedData, TwoGamesOnOneStoreNeverRollProgressBack) {
  ASSERT_EQ(Sim({{"prefs", {{"LevelNum", 2}}}, {"steps", {{{"frames", 1}}}}}).status, 0);
  // The first game stalls once its dumps fill the pipe, holding the store all the while.
  SimProcess first(Script("first.json", {{"steps", WinSteps(400)}}), prefs_, dir_ + "/err1.txt");
  auto d = first.NextDump();
  ASSERT_TRUE(d && d->is_object()) << ReadFile(dir_ + "/err1.txt");
  EXPECT_EQ((*d)["levelNum"], 3);

  SimProcess second(Script("second.json", {{"steps", WinSteps(20)}}), prefs_, dir_ + "/err2.txt");
  const auto theirs = second.Rest();
  ASSERT_EQ(second.Wait(), 0) << ReadFile(dir_ + "/err2.txt");
  ASSERT_EQ(theirs.size(), 20u);
  const int read = theirs[0]["levelNum"].get<int>() - 1;
  EXPECT_GE(read, 3);  // what the first game had stored by then
  EXPECT_EQ(theirs.back()["levelNum"], read + 20);
  int warnings = 0;
  for (const auto& l : LogLines(theirs))
    warnings += l == "warning: Preferences: '" + prefs_ +
                         "' is in use by another running game; read its values and keeping "
                         "this game's changes in memory only";
  EXPECT_EQ(warnings, 1);

  const auto mine = first.Rest();
  ASSERT_EQ(first.Wait(), 0) << ReadFile(dir_ + "/err1.txt");
  ASSERT_EQ(mine.size(), 399u);
  EXPECT_EQ(mine.back()["levelNum"], 402);
  EXPECT_FALSE(HasLine(LogLines(mine), "Preferences:"));
  EXPECT_EQ(Start()["levelNum"], 402);
}

struct Companion {
  const char* name;
  const char* suffix;
  const char* says;
  std::function<void(const std::string&)> make;
};

void PrintTo(const Companion& c, std::ostream* os) {
  *os << c.name;
}

class SavedDataCompanion : public SavedData, public ::testing::WithParamInterface<Companion> {};

// A named pipe at the journal used to hang the game in open() for good; a folder or link
// there made the store count as broken and the player start again at level 1.
TEST_P(SavedDataCompanion, GameStartsAtTheStoredLevelAndTouchesNothing) {
  ASSERT_EQ(Sim({{"prefs", {{"LevelNum", 9}}}, {"steps", {{{"frames", 1}}}}}).status, 0);
  const std::string companion = prefs_ + GetParam().suffix;
  GetParam().make(companion);
  const std::string bytes = ReadFile(prefs_);

  SimProcess p(Script("script.json", {{"steps", WinSteps(1)}}), prefs_, dir_ + "/err.txt");
  p.SetDeadline(30);
  const auto dumps = p.Rest();
  ASSERT_FALSE(p.timedOut()) << "the game hung";
  ASSERT_EQ(p.Wait(), 0) << ReadFile(dir_ + "/err.txt");
  ASSERT_EQ(dumps.size(), 1u);
  EXPECT_EQ(dumps[0]["levelNum"], 10);
  EXPECT_TRUE(HasLine(LogLines(dumps), "warning: Preferences: '" + companion + "' is " +
                                           GetParam().says + ", not a file; read '" + prefs_ +
                                           "' without it"))
      << dumps[0]["log"].dump();
  EXPECT_EQ(ReadFile(prefs_), bytes);
  EXPECT_TRUE(Aside().empty());
  EXPECT_TRUE(fs::exists(fs::symlink_status(companion)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SavedDataCompanion,
    ::testing::Values(
        Companion{"fifo_journal", "-journal", "a named pipe",
                  [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        Companion{"folder_journal", "-journal", "a folder",
                  [](const std::string& p) { fs::create_directory(p); }},
        Companion{"link_journal", "-journal", "a symbolic link",
                  [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
        Companion{"fifo_wal", "-wal", "a named pipe",
                  [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A first launch on a full disk used to move the game's own new empty file aside as
// "corrupt" and never save again. Now nothing is left behind and the cause is named.
TEST_F(SavedData, FirstLaunchOnAFullDiskLeavesNothingAndSaysWhy) {
  SimLimits full;
  full.maxFileBytes = 4096;  // one page: the store's first table does not fit
  Run r = Sim({{"steps", WinSteps(2)}}, full);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 2u);
  EXPECT_EQ(r.dumps[1]["levelNum"], 3);
  EXPECT_TRUE(HasLine(LogLines(r.dumps), "warning: Preferences: '" + prefs_ +
                                             "' could not be created (a read or write failed "
                                             "(File too large)); keeping preferences in memory "
                                             "and trying again at the next change"))
      << r.dumps[0]["log"].dump();
  EXPECT_FALSE(HasLine(LogLines(r.dumps), "corrupt"));
  EXPECT_TRUE(DataFiles().empty()) << DataFiles().front();
}

// The same on a real full file system that gets space back while the game runs: the next
// change after that saves everything this run played.
TEST_F(SavedData, FullDiskAtFirstLaunchSavesOnceSpaceComesBack) {
  const std::string data = dir_ + "/data";
  if (::mount("tmpfs", data.c_str(), "tmpfs", 0, "size=64k,mode=0700") != 0)
    GTEST_SKIP() << "cannot mount a small tmpfs here (needs root): " << std::strerror(errno);
  mounted_ = true;
  {
    std::ofstream filler(data + "/filler", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) {
    }
  }
  SimProcess p(Script("script.json", {{"steps", WinSteps(300)}}), prefs_, dir_ + "/err.txt");
  auto first = p.NextDump();
  ASSERT_TRUE(first && first->is_object()) << ReadFile(dir_ + "/err.txt");
  EXPECT_TRUE(HasLine(LogLines({*first}), "' could not be created (the disk is full)"))
      << (*first)["log"].dump();
  fs::remove(data + "/filler");  // the game is stalled on its output meanwhile
  const auto rest = p.Rest();
  ASSERT_EQ(p.Wait(), 0) << ReadFile(dir_ + "/err.txt");
  ASSERT_EQ(rest.size(), 299u);
  EXPECT_EQ(rest.back()["levelNum"], 301);
  EXPECT_TRUE(HasLine(LogLines(rest), "info: Preferences: saved to '" + prefs_ + "' again"));
  EXPECT_EQ(Start()["levelNum"], 301);
}

// Text that is not UTF-8, in a stored value and in a path that reaches the log, used to
// abort the simulator in the middle of its first dump.
TEST_F(SavedData, BytesThatAreNotUtf8AreWrittenAsReplacementCharacters) {
  engine::PrefStore::Open(prefs_)->SetString("UserName", "ann\xff\xfe");
  Run r = Sim({{"steps", WinSteps(1)}});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_EQ(r.dumps[0]["prefs"]["UserName"], "ann\xEF\xBF\xBD\xEF\xBF\xBD");
  EXPECT_EQ(r.dumps[0]["levelNum"], 2);

  const std::string odd = dir_ + "/data/\xff\xfe";
  fs::create_directory(odd);
  prefs_ = odd + "/prefs.db";
  std::ofstream(prefs_) << std::string(5000, 'Z');  // a broken store: the log names its path
  r = Sim({{"steps", WinSteps(1)}});
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  EXPECT_TRUE(HasLine(LogLines(r.dumps), "data/\xEF\xBF\xBD\xEF\xBF\xBD/prefs.db' is not a "
                                         "readable store"))
      << r.dumps[0]["log"].dump();
  EXPECT_EQ(Start()["levelNum"], 2);  // the store itself lives at the name as given
}

}  // namespace
