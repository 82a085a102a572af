/*
 * Binds the soak options straight to g_soak, which keeps the defaults of sim::SoakOptions for what
 * is not given, and returns the status of sim::RunSoak.
 */
#include <iostream>

#include "app/command.h"
#include "app/sim/soak.h"

namespace {

sim::SoakOptions g_soak;

}  // namespace

app::Command app::SoakCommand() {
  return {
      "soak",
      "Play every shipped board with seeded random drags, checking positions and memory",
      [](CLI::App& cmd) {
        cmd.add_option("--seed", g_soak.seed, "Seed of the random drags (the same seed replays)");
        cmd.add_option("--frames", g_soak.frames, "Frames in total over all passes")
            ->check(CLI::Range(1L, 100'000'000L));
        cmd.add_option("--passes", g_soak.passes, "Passes over the boards (memory: 2nd vs last)")
            ->check(CLI::Range(1, 1000));
        // The upper bound equals kBoardCount in app/levels/check.cpp; raise both when boards are
        // added, or the new ones cannot be chosen here.
        cmd.add_option("--level", g_soak.levels, "Only these board numbers (repeatable)")
            ->check(CLI::Range(1, 50));
      },
      [] { return sim::RunSoak(g_soak, std::cout, std::cerr); },
  };
}
