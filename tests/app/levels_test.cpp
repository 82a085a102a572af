// `windlass levels` run as the level designers run it: the shipped boards must all pass, and
// boards with a known fault must be refused with that fault named.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string out;
};

// `env`: variables for the one run, in shell form.
Result Levels(const std::string& args, const std::string& env = "") {
  Result r;
  FILE* p = ::popen((env + " '" + WINDLASS_BIN + "' levels " + args + " 2>&1").c_str(), "r");
  if (!p) return r;
  char buf[4096];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) r.out.append(buf, n);
  const int raw = ::pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

TEST(LevelsRender, DrawsOnePictureForEachBoard) {
  const fs::path dir =
      fs::temp_directory_path() / ("windlass-render-" + std::to_string(::getpid()));
  const Result r =
      Levels("render --width 90 --height 160 --out '" + dir.string() + "' '" +
                 WINDLASS_ASSETS "/Stage/01.json' '" WINDLASS_ASSETS "/Stage/50.json'",
             // Mesa keeps a few blocks to exit; a sanitizer build must not fail on them.
             "ASAN_OPTIONS=detect_leaks=0");
  if (r.out.find("no front end") != std::string::npos) GTEST_SKIP() << r.out;
  EXPECT_EQ(r.status, 0) << r.out;
  for (const char* name : {"01.png", "50.png"}) {
    std::ifstream png(dir / name, std::ios::binary);
    char magic[8] = {};
    png.read(magic, 8);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG") << name << "\n" << r.out;
  }
  fs::remove_all(dir);
}

// A board that passes, changed by each case into one with a single fault.
json Good() {
  return json::parse(R"({ "format": "windlass-board/1", "name": "Probe",
    "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
    "holes": [ { "id": "blue", "color": "#3B71DC",
                 "start": [0, -4.2], "knob": [1.2, -3.2], "socket": [-1.2, 3.2],
                 "pins": [ {"id": "r1", "at": [0, 0], "radius": 0.35} ] } ],
    "solution": [ {"hole": "blue", "path": [[1.5, -1], [1.2, 1.2], [-1.2, 3.2]]} ] })");
}

struct Fault {
  const char* name;
  void (*change)(json&);
  const char* message;
  int place = 0;  // the board's number in the game, which its file is named by; 0: none
};

const Fault kFaults[] = {
    {"SolutionMissesThePin",
     [](json& b) {
       b["solution"][0]["path"] = {{-1.2, 3.2}};
     },
     "the solution does not win; blue: not complete"},
    {"SolutionWindsAForeignPin",
     [](json& b) {
       b["pins"] = {{{"id", "d1"}, {"at", {-0.6, 1.6}}, {"radius", 0.35}}};
     },
     "the solution does not win; blue: winds a foreign pin"},
    {"SolutionRunsOverAnObstacle",
     [](json& b) {
       b["obstacles"] = {{{"id", "o1"}, {"circle", {{"center", {-0.5, 1.9}}, {"radius", 0.3}}}}};
     },
     "blue: touches an obstacle"},
    {"StraightDragWins",
     [](json& b) {
       b["holes"][0].erase("pins");
       b["solution"][0]["path"] = {{-1.2, 3.2}};
     },
     "won by dragging each knob straight to its socket"},
    {"PinOutsideTheGround",
     [](json& b) {
       b["holes"][0]["pins"][0]["at"] = {2.9, 0};
     },
     "pin r1 is not inside the ground"},
    {"PinOnTheRim",
     [](json& b) {
       b["holes"][0]["pins"][0]["at"] = {2.55, 0};
     },
     "pin r1 overlaps the board's rim"},
    {"PinOnAWall",
     [](json& b) {
       b["walls"] = {{{"box", {{"center", {0.3, 0}}, {"size", {1, 0.3}}}}}};
     },
     "wall 1 and pin r1 are too close"},
    {"PinUnderTheHud",
     [](json& b) {
       b["holes"][0]["pins"][0]["at"] = {0, 4.5};
     },
     "pin r1 lies under the HUD"},
    {"KnobStartsInItsSocket",
     [](json& b) {
       b["holes"][0]["knob"] = {-1.2, 2.7};
     },
     "knob blue starts in socket blue"},
    {"GroundLargerThanTheView",
     [](json& b) {
       b["ground"]["max"] = {4, 5.3};
     },
     "the ground does not fit the portrait view"},
    // Apart to normal sight, one colour to a red-green colour-blind player.
    {"BlueAndVioletHoles",
     [](json& b) {
       json g = b["holes"][0];
       g["id"] = "violet";
       g["color"] = "#8A4DE0";
       g["start"] = {-2, -4.2};
       g["knob"] = {-2, -3.2};
       g["socket"] = {-2.2, 4.3};
       g["pins"][0]["id"] = "v1";
       g["pins"][0]["at"] = {-2.2, 1.5};
       b["holes"].push_back(g);
     },
     "holes blue and violet have colours that are hard to tell apart"},
    {"RedHole", [](json& b) { b["holes"][0]["color"] = "#E84A5F"; },
     "hole blue is red or orange, which hides the red of a rope gone invalid"},
    {"OrangeHole", [](json& b) { b["holes"][0]["color"] = "#DC713B"; },
     "hole blue is red or orange"},
    {"RefusedFile", [](json& b) { b["format"] = "windlass-board/0"; }, "/format"},
    // The route solver's rules, by the board's place in the game.
    {"NaiveHalfTurnsWinPastBoard10", [](json&) {}, "won by the naive strategy 'nearest, half turns",
     12},
    {"TooLargeAShareWinsOnBoard21", [](json&) {},
     "route classes win; board 21 allows a share of 0.25", 21},
    {"TooManyWinningClassesFromBoard31",
     [](json& b) {
       b["holes"][0]["pins"].push_back({{"id", "r2"}, {"at", {-1.5, -1.5}}, {"radius", 0.35}});
       b["solution"][0]["path"] = {{-2.3, -1.5}, {-1.5, -0.8}, {1.5, -1}, {1.2, 1.2}, {-1.2, 3.2}};
     },
     "winning route classes; board 31 allows 2", 31},
};

class LevelsFault : public ::testing::TestWithParam<Fault> {};

TEST_P(LevelsFault, IsNamedAndFailsTheRun) {
  const fs::path dir = fs::temp_directory_path() /
                       ("windlass-levels-" + std::to_string(::getpid()) + "-" + GetParam().name);
  fs::create_directories(dir);
  json bad = Good();
  GetParam().change(bad);
  const int place = GetParam().place;
  const fs::path badFile =
      dir / (place ? (place < 10 ? "0" : "") + std::to_string(place) + ".json" : "bad.json");
  std::ofstream(dir / "good.json") << Good().dump();
  std::ofstream(badFile) << bad.dump();
  const Result r =
      Levels("check '" + (dir / "good.json").string() + "' '" + badFile.string() + "'");
  fs::remove_all(dir);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.out.find("ok    " + (dir / "good.json").string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("FAIL  " + badFile.string()), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(GetParam().message), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1 of 2 boards pass, 1 fail"), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Boards, LevelsFault, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// Writes `board` into a fresh folder as NAME.json and runs `levels ARGS` on it.
Result OnBoard(const std::string& args, const std::string& name, const json& board) {
  const fs::path dir =
      fs::temp_directory_path() / ("windlass-solve-" + std::to_string(::getpid()) + "-" + name);
  fs::create_directories(dir);
  std::ofstream(dir / (name + ".json")) << board.dump();
  const Result r = Levels(args + " '" + (dir / (name + ".json")).string() + "'");
  fs::remove_all(dir);
  return r;
}

json Boards(const Result& r) {
  const size_t at = r.out.find('{');
  const json all = json::parse(r.out.substr(at == std::string::npos ? 0 : at), nullptr, false);
  return all.is_discarded() ? json() : all["boards"];
}

// Pin a lies on the way from the hole to pin b, so every route that goes for b first catches a.
TEST(LevelsSolve, PlaysEveryOrderAndWayRoundThePins) {
  const json board = json::parse(R"({ "format": "windlass-board/1", "name": "Order",
    "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
    "holes": [ { "id": "red", "color": "#E84A5F",
                 "start": [0, -4.2], "knob": [1.0, -3.6], "socket": [0, 3.8],
                 "pins": [ {"id": "a", "at": [0, -1.5]}, {"id": "b", "at": [0, 1.5]} ] } ],
    "solution": [ {"hole": "red", "path": [[0.8, -1.5], [0, -0.7], [-0.8, 1.5], [0, 3.8]]} ] })");
  const Result r = OnBoard("solve --json --jobs 2", "order", board);
  ASSERT_EQ(r.status, 0) << r.out;
  const json boards = Boards(r);
  ASSERT_EQ(boards.size(), 1u) << r.out;
  const json& rope = boards[0]["ropes"][0];
  ASSERT_EQ(rope["classes"], 8) << r.out;  // two orders, each pin either way round
  int won = 0;
  for (const json& c : rope["routes"]) {
    SCOPED_TRACE(c.dump());
    if (c["pins"][0] == "b") {
      EXPECT_FALSE(c["won"].get<bool>());
      EXPECT_NE(c["lost"].get<std::string>().find("pin a"), std::string::npos);
    } else if (c["won"].get<bool>()) {
      ++won;
      EXPECT_GT(c["length"].get<double>(), 7.0);  // at least the way from knob to socket
      EXPECT_GE(c["rope"].size(), 4u);            // hole, two pins, knob
    }
  }
  EXPECT_GT(won, 0);
  EXPECT_EQ(boards[0]["winning"], won);
  EXPECT_EQ(boards[0]["clean"], won);  // one rope: every winning class is a clean combination
  EXPECT_TRUE(boards[0]["shortestPlayed"].get<bool>()) << r.out;
}

// Holes in the two lower corners, sockets in the opposite upper ones: whatever way round its pin
// each rope goes, the two cross.
TEST(LevelsSolve, RopesThatMustCrossHaveNoCleanCombination) {
  const json board = json::parse(R"({ "format": "windlass-board/1", "name": "Cross",
    "ground": {"min": [-3, -5.3], "max": [3, 5.3]},
    "holes": [ { "id": "gold", "color": "#DFBB05",
                 "start": [-2.55, -4.85], "knob": [-1.9, -4.2], "socket": [2.3, 3.9],
                 "pins": [ {"id": "r1", "at": [-1.2, 0]} ] },
               { "id": "blue", "color": "#4582ED",
                 "start": [2.55, -4.85], "knob": [1.9, -4.2], "socket": [-2.3, 3.9],
                 "pins": [ {"id": "b1", "at": [1.2, 0]} ] } ],
    "solution": [ {"hole": "gold", "path": [[-0.5, 0], [2.3, 3.9]]},
                  {"hole": "blue", "path": [[0.5, 0], [-2.3, 3.9]]} ] })");
  const Result solved = OnBoard("solve --json --jobs 2", "cross", board);
  ASSERT_EQ(solved.status, 0) << solved.out;
  const json boards = Boards(solved);
  ASSERT_EQ(boards.size(), 1u) << solved.out;
  EXPECT_GT(boards[0]["combinations"].get<double>(), 0) << solved.out;
  EXPECT_EQ(boards[0]["clean"].get<double>(), 0) << solved.out;
  const Result checked = OnBoard("check --jobs 2", "cross", board);
  EXPECT_EQ(checked.status, 1) << checked.out;
  EXPECT_NE(checked.out.find("the route solver finds no clean way to win the board"),
            std::string::npos)
      << checked.out;
}

}  // namespace
