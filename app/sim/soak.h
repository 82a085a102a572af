#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

// Long play: every shipped board in turn, dragged about at random, pass after pass, with
// every position checked and the process's memory measured after each pass.
namespace sim {

struct SoakOptions {
  uint32_t seed = 1;
  long frames = 200'000;    // in total, shared evenly by the boards of every pass
  int passes = 5;           // the memory check compares the second pass with the last
  std::vector<int> levels;  // empty: every board under Stage/ in the assets
  double maxGrowth = 0.05;  // resident size, second pass to last
};

// Prints one JSON line per pass and a summary line to `out`; findings go to `err`.
// Returns 0 when clean, 1 on a finding (a board that does not load, a position that is not
// finite, memory growth), 2 when there is nothing to play.
int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& err);

}  // namespace sim
