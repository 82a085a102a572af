#pragma once
#include "app/levels/solve.h"

// How hard a board is, measured from what the route solver found (docs/levels.md).
namespace levels {

struct Difficulty {
  float share = 0;        // winning route classes over route classes tried, every rope together
  float bits = 0;         // log2(route classes of all ropes combined / clean winning combinations)
  float detour = 0;       // shortest clean winning drag over the straight knob-to-socket distances
  bool solvable = false;  // the solver found a clean winning combination
};

Difficulty DifficultyOf(const board::BoardData& b, const Solution& s);

}  // namespace levels
