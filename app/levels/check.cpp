/*
 * Judges a board file in stages, each relying on the one before: read and parse, check the layout,
 * play the stored solution, then run the route solver and compare its findings with limits that
 * tighten as the board number grows. Faults gather as text in one BoardReport, and an empty list
 * means the board passes. CheckBoard returns early when a later stage would have nothing sound to
 * work on, so the solved and solution parts of a report may be unset.
 */
#include "app/levels/check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/levels/layout.h"
#include "engine/platform/platform.h"

namespace levels {

namespace {

constexpr int kBoardCount = 50;
// Boards up to this one may teach with routes a naive player would try.
constexpr int kGentleBoards = 10;

// The number a board file is named by: 31 for ".../31.json", 0 for a name without one.
int PlaceOf(const std::string& file) {
  // Without a slash find_last_of gives npos, and adding 1 wraps it to 0, so the whole name is
  // kept.
  std::string base = file.substr(file.find_last_of('/') + 1);
  base = base.substr(0, base.find('.'));
  // At most three digits pass, so std::stoi cannot overflow: 07.json gives 7, while 1000.json and
  // draft.json give 0.
  if (base.empty() || base.size() > 3 ||
      !std::all_of(base.begin(), base.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return 0;
  return std::stoi(base);
}

std::string Describe(const RopeEnd& r) {
  std::string s = r.hole + ":";
  if (!r.complete) s += " not complete";
  if (!r.valid) s += " winds a foreign pin";
  if (r.obstacle) s += " touches an obstacle";
  if (r.cross) s += " crosses a rope";
  return s;
}

}  // namespace

std::vector<std::string> ShippedBoards() {
  std::vector<std::string> files;
  for (int i = 1; i <= kBoardCount; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/Stage/%02d.json", i);
    files.push_back(engine::Platform::AssetsRoot() + name);
  }
  return files;
}

BoardReport ReadBoard(const std::string& file) {
  BoardReport r;
  r.file = file;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    r.faults.push_back("cannot read the file");
    return r;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  r.board = board::ParseBoard(text.str(), file, &error);
  if (!r.board) r.faults.push_back(error);
  return r;
}

int MostWinningPerRope(int place) {
  return place > 30 ? 2 : -1;
}

// Boards 11 to 20 get a half and 21 to 30 a quarter; 0, 1 to 10 and 31 on get -1, no limit.
float MostWinningShare(int place) {
  if (place > 20 && place <= 30) return 0.25f;
  if (place > kGentleBoards && place <= 20) return 0.5f;
  return -1;
}

BoardReport CheckBoard(const std::string& file, const CheckOptions& options) {
  BoardReport r = ReadBoard(file);
  if (!r.board) return r;
  const board::BoardData& b = *r.board;
  if (b.holes.empty()) r.faults.push_back("the board has no hole");
  if (b.solution.empty()) r.faults.push_back("the board has no solution");
  for (std::string& f : CheckLayout(b)) r.faults.push_back(std::move(f));
  // Faults so far come from the file alone; the board is played only when there are none.
  if (!r.faults.empty()) return r;

  r.solved = PlaySolution(file);
  const Played& s = r.solved;
  if (!s.fault.empty()) {
    r.faults.push_back("the solution could not be played: " + s.fault);
    return r;
  }
  if (s.startState != "Gaming") r.faults.push_back("the board starts in state " + s.startState);
  if (s.wonAtStart) r.faults.push_back("the board is won before any move");
  if (!s.won) {
    std::string why = "the solution does not win";
    for (const RopeEnd& e : s.ropes)
      if (!e.complete || !e.valid || e.obstacle) why += "; " + Describe(e);
    r.faults.push_back(why);
  }
  // Crossed ropes still win, but they show red: a shipped solution leaves every rope clean.
  for (const RopeEnd& e : s.ropes)
    if (e.cross) r.faults.push_back("the solution leaves rope " + e.hole + " crossing another");

  // Set only here, so a report that returned earlier keeps place 0. A file without a number also
  // has 0, which lifts the limits that depend on place but not the other checks.
  r.place = PlaceOf(file);
  SolveOptions solve;
  solve.jobs = options.jobs;
  r.solution = Solve(file, b, solve);
  const Solution& found = *r.solution;
  if (!found.fault.empty()) {
    r.faults.push_back("the route solver could not play the board: " + found.fault);
    return r;
  }
  for (const Naive& n : found.naive) {
    if (!n.won) continue;
    // The first strategy, straight to the socket, is judged on every board not marked teaching,
    // whatever its number; the others count only past kGentleBoards.
    if (n.name == NaiveStrategies().front()) {
      if (!b.teaching)
        r.faults.push_back("won by dragging each knob straight to its socket (mark it teaching?)");
    } else if (r.place > kGentleBoards) {
      r.faults.push_back("won by the naive strategy '" + n.name + "' on board " +
                         std::to_string(r.place));
    }
  }
  if (found.clean <= 0) r.faults.push_back("the route solver finds no clean way to win the board");
  const int perRope = MostWinningPerRope(r.place);
  for (const RopeSolution& rope : found.ropes)
    if (perRope >= 0 && rope.Winning() > perRope)
      r.faults.push_back("rope " + rope.hole + " has " + std::to_string(rope.Winning()) +
                         " winning route classes; board " + std::to_string(r.place) + " allows " +
                         std::to_string(perRope));
  const float share = MostWinningShare(r.place);
  const int classes = found.Classes();
  // Board 25 with 12 classes allows 0.25 * 12 = 3 winning ones, so 3 pass and 4 are a fault. The
  // 1e-4 keeps float rounding from failing a board exactly at its limit.
  if (share >= 0 && classes > 0 &&
      static_cast<float>(found.Winning()) > share * static_cast<float>(classes) + 1e-4f) {
    char text[160];
    std::snprintf(text, sizeof text, "%d of %d route classes win; board %d allows a share of %.2f",
                  found.Winning(), classes, r.place, share);
    r.faults.push_back(text);
  }
  return r;
}

}  // namespace levels
