#pragma once
#include <string>

#include "app/levels/check.h"

// One board's numbers for the difficulty table.
namespace levels {

struct BoardStats {
  int ropes = 0, ownPins = 0, foreignPins = 0, obstacles = 0, walls = 0;
  int drags = 0;     // drags in the solution
  float length = 0;  // units the finger travels in the solution
  int windings = 0;  // windings on every rope once the solution is played
  // From the route solver (docs/levels.md).
  int classes = 0, winning = 0;
  double clean = 0;
  float share = 0, bits = 0;
  int naiveWins = 0;  // naive strategies that win the board
};

BoardStats StatsOf(const BoardReport& r);

// The difficulty table of docs/levels.md: its two header lines, and a board's row (none for a
// file that could not be read).
std::string TableHeader();
std::string TableRow(const BoardReport& r);

}  // namespace levels
