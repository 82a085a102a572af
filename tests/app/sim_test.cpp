/*
 * Checks the command line contract of `windlass sim` from outside: each test writes a script, and
 * often a board, runs the built binary on it and judges the exit status, stderr and the dumps on
 * stdout. The fixture gives every test a folder of its own, where the script, boards, captured
 * stderr and any store file live until the test ends. Most tests play the fixture's small one-rope
 * board, so their coordinates and expected pin names come from that text. Dumps are taken in
 * script order, so a test reads them by index after checking how many there are.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::vector<json> dumps;
  std::string err;
};

// SetUp names the folder after the process and the test, so tests running at once do not share
// files, and TearDown removes it with everything in it. Anything a test wants to compare must be
// read before it ends.
class SimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("windlass-sim-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    std::ofstream(p) << text;
    return p.string();
  }
  // Writes the script over the one of an earlier run in the same test, and stderr likewise, while
  // other files in the folder stay. `extra` reaches the shell as it is, so it can hold several
  // options, and a path in it needs its own quotes. The status stays -1 when the command cannot
  // start or does not exit normally. Stdout is cut at newlines and each line parsed; one that is
  // not JSON throws and fails the test.
  Result Run(const std::string& script, const std::string& extra = "") {
    const std::string path = Write("script.json", script);
    const std::string errPath = (dir_ / "err.txt").string();
    const std::string cmd =
        std::string("'") + WINDLASS_BIN + "' sim '" + path + "' " + extra + " 2>'" + errPath + "'";
    Result r;
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return r;
    std::string out;
    char buf[4096];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int raw = ::pclose(p);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    size_t start = 0;
    while (start < out.size()) {
      const size_t end = out.find('\n', start);
      r.dumps.push_back(json::parse(out.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    std::ifstream e(errPath);
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
  }
  // One rope from (0, -3.6) to a socket at (0, 4), winding one pin of its own.
  std::string Board() {
    return Write("board.json", R"({ "format": "windlass-board/1", "name": "Test",
      "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
      "holes": [ { "id": "red", "color": "#E84A5F",
                   "start": [0, -4.2], "knob": [0, -3.6], "socket": [0, 4],
                   "pins": [ {"id": "r1", "at": [-1, 0], "radius": 0.35} ] } ],
      "solution": [ {"hole": "red", "path": [[-2, -1], [-2, 1], [0, 4]]} ] })");
  }

  fs::path dir_;
};

// The message is matched anywhere in stderr, so a row names only the part that identifies the
// fault.
struct BadScript {
  const char* script;
  const char* message;  // part of stderr
};

TEST_F(SimTest, BadScriptsExitTwoNamingTheStepAndTheFault) {
  // Steps are counted from 1, so a fault in the second entry of "steps" reads "step 2". Of the
  // range rows, 18446744073709551615 is the largest 64-bit unsigned value, and 4294967298 is 2^32
  // + 2, which cut to 32 bits would pass for a plausible level 2.
  const BadScript rows[] = {
      {"{not json", "not valid JSON"},
      {R"({"speed": 2})", "unknown key 'speed'"},
      {R"({"dt": 0})", "dt: must be"},
      {R"({"clock": "tomorrow"})", "clock: not a date"},
      {R"({"steps": [{"frames": 1}, {"dragTo": [1, 2]}]})", "step 2: dragTo: needs 'frames'"},
      {R"({"steps": [{"press": [1, "a"]}]})", "step 1: press: must be a point"},
      {R"({"steps": [{"frames": -1}]})", "step 1: frames: must be a whole number"},
      {R"({"steps": [{"jump": true}]})", "step 1: no known action"},
      {R"({"steps": [{"next": 1}]})", "step 1: next: must be true"},
      {R"({"steps": [{"release": 1}]})", "step 1: release: must be true or a point"},
      {R"({"steps": [{"drag": [0, 0], "frames": -1}]})", "step 1: frames: must be a whole"},
      {R"({"steps": [{"click": "PlayButton", "hold": 0.5}]})", "step 1: hold: must be a whole"},
      {R"({"steps": [{"frames": 1}, {"click": "NoSuchButton"}]})",
       "step 2 (click): no active UI object named 'NoSuchButton'"},
      {R"({"steps": [{"key": "F12"}]})", "step 1: key: must be \"Escape\" or \"F9\""},
      {R"({"steps": [{"background": false}]})", "step 1: background: must be true"},
      // Numbers out of their kind's range, in the kind they are written in: an unsigned
      // one once wrapped to -1, a double beyond a float became infinity.
      {R"({"prefs": {"LevelNum": 18446744073709551615}})", "prefs.LevelNum: out of the range"},
      {R"({"prefs": {"LevelNum": 4294967298}})", "prefs.LevelNum: out of the range of a 32-bit"},
      {R"({"prefs": {"Volume": 1e300}})", "prefs.Volume: out of the range of a float"},
  };
  // Checks with EXPECT, so one failing row does not hide the rest.
  for (const BadScript& row : rows) {
    const Result r = Run(row.script);
    EXPECT_EQ(r.status, 2) << row.script;
    EXPECT_NE(r.err.find(row.message), std::string::npos) << row.script << "\n" << r.err;
  }
}

TEST_F(SimTest, SolveWithoutASolutionIsAStepFault) {
  // A board that is valid but for having no "solution": the frame step before the solve passes,
  // and the fault is reported against step 2.
  const std::string board = Write("nosol.json", R"({ "format": "windlass-board/1", "name": "N",
      "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
      "holes": [ { "id": "b", "color": "#3366FF", "start": [0, -4.2], "knob": [0, -3.6],
                   "socket": [0, 4] } ] })");
  const Result r =
      Run(R"({"board": ")" + board + R"(", "steps": [{"frames": 1}, {"solve": true}]})");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("step 2 (solve): the board 'N' has no solution"), std::string::npos)
      << r.err;
}

// The value is JSON so that one table can hold both numbers and strings.
struct PrefDefault {
  const char* key;
  json value;
};

TEST_F(SimTest, FreshStoreHoldsEveryProfileKeyWithItsDefault) {
  // Neither the script nor the command line gives any prefs, so what the dump shows are the game's
  // own defaults.
  const Result r = Run(R"({"steps": [{"frames": 1}, {"dump": "fresh"}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 1u);
  const json& prefs = r.dumps[0]["prefs"];
  const PrefDefault rows[] = {
      {"Keys", 0},
      {"Coins", 0},
      {"SkinRewardToPlayed", -1},
      {"ChestSkinPassed", 100},
      {"UserName", ""},
      {"PlayCount", 0},
      {"NoAds", 0},
      {"IsNeedTutorials", 1},
      {"VibratorEnable", 1},
      {"SoundEnable", 0},
      {"Score", 0},
      {"BestScore", 0},
      {"LastSkinRewardLevel", 0},
      {"LevelNum", 1},
  };
  for (const PrefDefault& row : rows) {
    // Must stop here when the key is missing: indexing a const JSON object with an absent key is
    // undefined.
    ASSERT_TRUE(prefs.contains(row.key)) << row.key;
    EXPECT_EQ(prefs[row.key], row.value) << row.key;
  }
}

TEST_F(SimTest, PressOnAKnobPicksItsRopeAndPressOnEmptyBoardDoesNot) {
  // Presses first at (2, 2), away from the knob at (0, -3.6), and drags from there, then does the
  // same from the knob itself. The 60 frames after the second drag give the knob time to settle
  // near its target before it is measured.
  const Result r = Run(R"({"board": ")" + Board() + R"(", "steps": [{"frames": 2},
      {"press": [2, 2]}, {"dump": "empty"}, {"dragTo": [2, 0], "frames": 5}, {"dump": "emptyDrag"},
      {"release": true},
      {"press": [0, -3.6]}, {"dump": "knob"}, {"dragTo": [0, -2], "frames": 10}, {"frames": 60},
      {"dump": "dragged"}, {"release": true}, {"dump": "released"}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 5u);
  EXPECT_TRUE(r.dumps[0]["currentRope"].is_null());
  // An exact comparison: a drag begun on empty board must not move the knob at all.
  EXPECT_EQ(r.dumps[1]["ropes"][0]["knob"], json::array({0.0, -3.6, 0.0}));
  EXPECT_EQ(r.dumps[2]["currentRope"], "red");
  EXPECT_NEAR(r.dumps[3]["ropes"][0]["knob"][1].get<double>(), -2.0, 0.05);
  EXPECT_TRUE(r.dumps[4]["currentRope"].is_null());
  // Let go at about (0, -2), far from the socket at (0, 4), the rope is dropped without ending the
  // board.
  EXPECT_EQ(r.dumps[4]["state"], "Gaming");
}

TEST_F(SimTest, WinRaisesTheLevelAfterAFifthOfASecondAndTheNextResetLoadsIt) {
  const std::string prefs = (dir_ / "prefs.db").string();
  // The dumps fall 11 and 13 frames after the win. At sixty frames a second that is 0.183 s and
  // 0.217 s, either side of the fifth of a second after which the level goes up. The second win
  // comes while the result is already showing and must not raise the level again, which the dump
  // 30 frames later confirms.
  const Result r = Run(R"({"prefs": {"LevelNum": 3}, "board": ")" + Board() +
                           R"(", "steps": [{"frames": 1}, {"win": true}, {"frames": 11},
      {"dump": "waiting"}, {"frames": 2}, {"dump": "won"}, {"win": true}, {"frames": 30},
      {"dump": "later"}]})",
                       "--prefs '" + prefs + "'");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["state"], "Result");
  EXPECT_EQ(r.dumps[0]["levelNum"], 3);
  EXPECT_EQ(r.dumps[1]["levelNum"], 4);
  // The saved level is already raised while the board in play is still the old one; only the next
  // load brings the two together.
  EXPECT_EQ(r.dumps[1]["currentLevel"], 3);
  EXPECT_NE(std::find(r.dumps[1]["log"].begin(), r.dumps[1]["log"].end(), "info: Pass Level :3"),
            r.dumps[1]["log"].end());
  EXPECT_EQ(r.dumps[1]["screens"], json::array({"SuccScreen"}));
  EXPECT_EQ(r.dumps[2]["levelNum"], 4);

  // The store file keeps the raised level: the next run starts on it.
  const Result again =
      Run(R"({"steps": [{"frames": 1}, {"dump": "next"}]})", "--prefs '" + prefs + "'");
  ASSERT_EQ(again.status, 0) << again.err;
  EXPECT_EQ(again.dumps[0]["currentLevel"], 4);
}

TEST_F(SimTest, SolveWinsTheBoard) {
  // The 20 frames after the solve outlast the delay before the level is raised, so the dump shows
  // level 2, one above the fresh store's 1.
  const Result r = Run(R"({"board": ")" + Board() +
                       R"(", "steps": [{"frames": 1}, {"solve": true}, {"frames": 20},
      {"dump": "solved"}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  // `at` throws when there is no dump, where plain indexing would read past the end.
  const json& d = r.dumps.at(0);
  EXPECT_EQ(d["state"], "Result");
  EXPECT_EQ(d["levelNum"], 2);
  EXPECT_EQ(d["ropes"][0]["complete"], true);
  EXPECT_EQ(d["ropes"][0]["windings"][0]["pin"], "r1");
  EXPECT_EQ(d["pins"][0]["look"], "lit");
}

// With sound on, each dump lists the sounds asked for since the one before, frame by frame.
TEST_F(SimTest, DumpsListTheSoundsAskedForSinceThePreviousDump) {
  // Sound has to be switched on in the script, because a fresh store has SoundEnable at 0.
  const Result r = Run(R"({"prefs": {"SoundEnable": 1}, "board": ")" + Board() +
                       R"(", "steps": [{"frames": 1}, {"dump": "start"}, {"solve": true},
      {"frames": 20}, {"dump": "solved"}, {"frames": 5}, {"dump": "after"}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(r.dumps.size(), 3u);
  EXPECT_EQ(r.dumps[0]["sounds"], json::array());
  std::vector<std::string> names;
  int frame = 0;
  for (const json& s : r.dumps[1]["sounds"]) {
    names.push_back(s["name"]);
    // Strictly greater: each sound must come on a later frame than the one before it, and none on
    // frame 0.
    EXPECT_GT(s["frame"].get<int>(), frame) << s;
    frame = s["frame"];
    EXPECT_EQ(s["volume"], 1);
    EXPECT_EQ(s["pitch"], 1);  // one own pin: the sound's own note
  }
  EXPECT_EQ(names, (std::vector<std::string>{"pick", "wind", "near", "home", "win"}));
  // Empty again: the sounds of the solve were already handed out with the previous dump and must
  // not be repeated.
  EXPECT_EQ(r.dumps[2]["sounds"], json::array());
}

// Every field of the dump a script may rely on, on a board with each kind of piece and a
// rope that winds a pin.
TEST_F(SimTest, DumpHoldsEveryDocumentedField) {
  // Pin r1 belongs to the red hole, while d1 stands in the board's own list and belongs to none;
  // the dump must list both, hence two pins below.
  const std::string board = Write("full.json", R"({ "format": "windlass-board/1", "name": "Full",
      "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
      "obstacles": [ {"id": "o1", "circle": {"center": [2, 2], "radius": 0.3}} ],
      "holes": [ { "id": "red", "color": "#E84A5F",
                   "start": [0, -4.2], "knob": [0, -3.6], "socket": [0, 4],
                   "pins": [ {"id": "r1", "at": [-1, 0], "radius": 0.35} ] } ],
      "pins": [ {"id": "d1", "at": [2, -2]} ] })");
  // The drag passes left of r1 at (-1, 0) and stops at (0, 3), short of the socket at (0, 4). With
  // no release the rope is still in hand at the dump, so currentRope is set and there is a winding
  // to look into.
  const Result r = Run(R"({"board": ")" + board + R"(", "steps": [{"frames": 1},
      {"press": [0, -3.6]}, {"dragTo": [-2, -1], "frames": 20}, {"dragTo": [-2, 1], "frames": 20},
      {"dragTo": [0, 3], "frames": 20}, {"frames": 30}, {"dump": "held"}]})");
  ASSERT_EQ(r.status, 0) << r.err;
  const json& d = r.dumps.at(0);
  const char* top[] = {"label",    "frame",       "time",  "timeScale", "state",     "currentLevel",
                       "levelNum", "currentRope", "ropes", "pins",      "obstacles", "sockets",
                       "screens",  "events",      "log",   "prefs",     "sounds",    "music"};
  for (const char* k : top) EXPECT_TRUE(d.contains(k)) << k;
  EXPECT_EQ(d["currentRope"], "red");
  const json& rope = d["ropes"].at(0);
  for (const char* k : {"hole", "knob", "complete", "valid", "hasObstacle", "cross", "windings",
                        "ropeColor", "knobColor"})
    EXPECT_TRUE(rope.contains(k)) << "ropes[]." << k;
  EXPECT_EQ(rope["knob"].size(), 3u);
  const json& winding = rope["windings"].at(0);
  for (const char* k : {"pin", "start", "end", "clockwise"})
    EXPECT_TRUE(winding.contains(k)) << "windings[]." << k;
  EXPECT_EQ(winding["pin"], "r1");
  ASSERT_EQ(d["pins"].size(), 2u);
  for (const json& pin : d["pins"])
    for (const char* k : {"id", "look", "color"}) EXPECT_TRUE(pin.contains(k)) << "pins[]." << k;
  ASSERT_EQ(d["obstacles"].size(), 1u);
  EXPECT_EQ(d["obstacles"][0]["id"], "o1");
  EXPECT_TRUE(d["obstacles"][0].contains("color"));
  ASSERT_EQ(d["sockets"].size(), 1u);
  EXPECT_EQ(d["sockets"][0]["hole"], "red");
  EXPECT_TRUE(d["sockets"][0].contains("shown"));
}

// A board file the game refuses leaves an empty board in play and says which file, where
// and why; nothing of it is built.
TEST_F(SimTest, RefusedBoardFileIsNamedAndNothingOfItIsBuilt) {
  // Each row swaps one piece of the good board for a faulty one, so the logged fault can only come
  // from that change. `from` must occur in the board text; its first occurrence is replaced.
  struct Row {
    const char* from;
    const char* to;
    const char* logged;  // after "<file>: "
  };
  const Row rows[] = {
      {R"("radius": 0.35)", R"("radius": "wide")", "/holes/0/pins/0/radius: expected a number"},
      {R"("hole": "red")", R"("hole": "blue")", "/solution/0/hole: unknown hole \"blue\""},
      {R"("socket": [0, 4],)", "", "/holes/0: missing key \"socket\""},
      {R"([-2, 1])", R"([-2, 1e400])", "line 6, column 61: number is not finite"},
      {R"("name": "Test",)", R"("name": "Test",,)", "line 1, column"},
  };
  std::string good;
  {
    std::ifstream in(Board());
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  for (const Row& row : rows) {
    SCOPED_TRACE(row.to);
    std::string text = good;
    ASSERT_NE(text.find(row.from), std::string::npos);
    text.replace(text.find(row.from), std::string(row.from).size(), row.to);
    const std::string file = Write("bad.json", text);
    // The dump stands before the solve because the solve is what ends the run with status 2. The
    // refused board alone does not stop the script: the game plays on, and the dump can show that
    // nothing was built.
    const Result r = Run(R"({"board": ")" + file +
                         R"(", "steps": [{"frames": 1}, {"dump": "refused"}, {"solve": true}]})");
    EXPECT_EQ(r.status, 2);
    ASSERT_EQ(r.dumps.size(), 1u);
    const json& d = r.dumps[0];
    EXPECT_EQ(d["state"], "Gaming");
    EXPECT_TRUE(d["ropes"].empty() && d["pins"].empty() && d["sockets"].empty());
    // Names the stage the level asked for as well as the file that was read in its place.
    const std::string expected = "error: ResetGame: cannot load board Stage/01: " + file + ": ";
    bool found = false;
    for (const json& line : d["log"]) {
      const std::string l = line.get<std::string>();
      // `rfind` at position 0 tests that the line starts with the expected text; the fault itself
      // may stand anywhere after it.
      found = found || (l.rfind(expected, 0) == 0 && l.find(row.logged) != std::string::npos);
    }
    EXPECT_TRUE(found) << d["log"].dump();
    // The later step repeats the file's name, so the cause can be seen on stderr without reading
    // the log in the dump.
    EXPECT_NE(r.err.find("step 3 (solve): no board is loaded (" + file + ": "), std::string::npos)
        << r.err;
  }
}

}  // namespace
