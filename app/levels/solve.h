#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/levels/route.h"
#include "rope/board_data.h"

// The route solver: lays each rope every way a player could mean to lay it, through the real
// game headless, and tells which ways win. docs/levels.md describes what it tries and how the
// difficulty is measured from it.
namespace levels {

// One way to lay a rope: its own pins in an order, each gone round one way.
struct RouteClass {
  std::vector<std::string> pins;
  std::vector<Way> ways;
  bool won = false;
  std::string lost;                  // why it cannot win ("winds pin d1 on the way to r2", ...)
  std::vector<engine::Vec2> finger;  // a finger path that wins it
  std::vector<engine::Vec2> rope;    // the rope it leaves
  float length = 0;                  // units the finger travels
  float mostWrap = 0;                // degrees round the pin it is wound furthest round
  // "r1 ccw, r2 cw"; "straight" for a rope without pins.
  std::string Name() const;
};

struct RopeSolution {
  std::string hole;
  int ownPins = 0;
  std::vector<RouteClass> classes;  // every order x ways, winning or not
  int Winning() const;
};

// A naive way to play a whole board, and whether it wins.
struct Naive {
  std::string name;
  bool won = false;
};

struct Solution {
  std::string file, name;
  std::string fault;  // set when the board could not be solved at all
  std::vector<RopeSolution> ropes;
  double combinations = 0;      // one winning class per rope, crossing or not
  double clean = 0;             // ... with no two ropes crossing
  bool cleanCapped = false;     // too many to count: `clean` is a floor
  float shortest = 0;           // the shortest clean winning drag, finger units
  bool shortestPlayed = false;  // that drag played as a whole won the board uncrossed
  std::vector<int> best;        // that drag's class of each rope: ropes[r].classes[best[r]]
  std::vector<Naive> naive;
  int legs = 0;  // legs of finger paths played
  double seconds = 0;

  int Classes() const;
  int Winning() const;
  bool NaiveWins() const;
};

struct SolveOptions {
  int jobs = 1;
  bool naiveOnly = false;  // play only the naive strategies
};

// The names of the naive strategies, in the order Solution::naive lists them.
std::vector<std::string> NaiveStrategies();

Solution Solve(const std::string& file, const board::BoardData& b, const SolveOptions& options);

nlohmann::json ToJson(const Solution& s);

}  // namespace levels
