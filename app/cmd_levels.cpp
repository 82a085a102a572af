#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/levels/check.h"
#include "app/levels/stats.h"

namespace {

struct LevelsArgs {
  CLI::App* check = nullptr;
  CLI::App* stats = nullptr;
  std::vector<std::string> files;
} g_args;

std::vector<std::string> Files() {
  return g_args.files.empty() ? levels::ShippedBoards() : g_args.files;
}

int RunCheck() {
  int failed = 0;
  const auto files = Files();
  for (const std::string& f : files) {
    const levels::BoardReport r = levels::CheckBoard(f);
    if (r.faults.empty()) {
      std::cout << "ok    " << f << "  " << r.board->name << "\n";
      continue;
    }
    ++failed;
    std::cout << "FAIL  " << f << ": ";
    for (size_t i = 0; i < r.faults.size(); ++i) std::cout << (i ? "; " : "") << r.faults[i];
    std::cout << "\n";
  }
  std::cout << (files.size() - failed) << " of " << files.size() << " boards pass";
  if (failed) std::cout << ", " << failed << " fail";
  std::cout << "\n";
  return failed ? 1 : 0;
}

int RunStats() {
  std::cout << "| Board | Name | Ropes | Own pins | Foreign pins | Obstacles | Walls | Drags | "
               "Drag length | Windings |\n"
               "|---|---|--:|--:|--:|--:|--:|--:|--:|--:|\n";
  int failed = 0;
  for (const std::string& f : Files()) {
    const levels::BoardReport r = levels::CheckBoard(f);
    std::string base = f.substr(f.find_last_of('/') + 1);
    if (!r.faults.empty()) {
      ++failed;
      std::cerr << "windlass levels stats: " << f << ": " << r.faults.front() << "\n";
    }
    if (!r.board) continue;
    const levels::BoardStats s = levels::StatsOf(r);
    char row[256];
    std::snprintf(row, sizeof row, "| %s | %s | %d | %d | %d | %d | %d | %d | %.1f | %d |\n",
                  base.substr(0, base.find('.')).c_str(), r.board->name.c_str(), s.ropes, s.ownPins,
                  s.foreignPins, s.obstacles, s.walls, s.drags, s.length, s.windings);
    std::cout << row;
  }
  return failed ? 1 : 0;
}

int RunLevels() {
  if (g_args.check->parsed()) return RunCheck();
  if (g_args.stats->parsed()) return RunStats();
  return 2;
}

app::Registrar reg{{
    "levels",
    "Check the boards, print their numbers, render them",
    [](CLI::App& cmd) {
      cmd.require_subcommand(1);
      g_args.check = cmd.add_subcommand(
          "check", "Validate and play each board (default: every shipped board)");
      g_args.check->add_option("files", g_args.files, "Board files");
      g_args.stats = cmd.add_subcommand("stats", "Print a table of each board's numbers");
      g_args.stats->add_option("files", g_args.files, "Board files");
    },
    RunLevels,
}};

}  // namespace
