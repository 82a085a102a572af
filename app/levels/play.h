#pragma once
#include <string>
#include <vector>

#include "rope/board_data.h"

// Plays a board through the headless simulator: the real scene, touch surface and ropes.
namespace levels {

struct RopeEnd {
  std::string hole;
  bool complete = false, valid = false, obstacle = false, cross = false;
  int windings = 0;
};

struct Played {
  std::string fault;           // set when the simulator could not carry the play out
  std::string startState;      // game state two frames after the board appeared
  bool wonAtStart = false;     // the board counted as won before any move
  bool won = false;            // won at the end of the play
  std::vector<RopeEnd> ropes;  // each rope at the end, in hole order
};

// Plays the board's `solution`.
Played PlaySolution(const std::string& file);

}  // namespace levels
