#include "app/levels/check.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/levels/layout.h"
#include "engine/platform/platform.h"

namespace levels {

namespace {

constexpr int kBoardCount = 50;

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

BoardReport CheckBoard(const std::string& file) {
  BoardReport r = ReadBoard(file);
  if (!r.board) return r;
  const board::BoardData& b = *r.board;
  if (b.holes.empty()) r.faults.push_back("the board has no hole");
  if (b.solution.empty()) r.faults.push_back("the board has no solution");
  for (std::string& f : CheckLayout(b)) r.faults.push_back(std::move(f));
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

  if (!b.teaching) {
    const Played straight = PlayStraight(file, b);
    if (!straight.fault.empty())
      r.faults.push_back("the straight drags could not be played: " + straight.fault);
    else if (straight.won)
      r.faults.push_back("won by dragging each knob straight to its socket (mark it teaching?)");
  }
  return r;
}

}  // namespace levels
