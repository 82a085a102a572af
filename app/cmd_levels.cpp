#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command.h"
#include "app/levels/check.h"
#include "app/levels/render.h"
#include "app/levels/stats.h"

namespace {

struct LevelsArgs {
  CLI::App* check = nullptr;
  CLI::App* stats = nullptr;
  CLI::App* render = nullptr;
  std::vector<std::string> files;
  levels::RenderOptions picture;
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

int RunRender() {
  std::error_code ec;
  std::filesystem::create_directories(g_args.picture.outDir, ec);
  if (ec) {
    std::cerr << "windlass levels render: cannot make " << g_args.picture.outDir << ": "
              << ec.message() << "\n";
    return 2;
  }
  int status = 0;
  for (const std::string& f : Files()) {
    std::ostringstream err;
    const int s = levels::RenderBoard(f, g_args.picture, err);
    if (s != 0) {
      std::cerr << "windlass levels render: " << f << ": " << err.str();
      status = s;
      continue;
    }
    std::cout << "drew " << f << "\n";
  }
  return status;
}

int RunLevels() {
  if (g_args.check->parsed()) return RunCheck();
  if (g_args.stats->parsed()) return RunStats();
  if (g_args.render->parsed()) return RunRender();
  return 2;
}

}  // namespace

app::Command app::LevelsCommand() {
  return {
      "levels",
      "Check the boards, print their numbers, render them",
      [](CLI::App& cmd) {
        cmd.require_subcommand(1);
        g_args.check = cmd.add_subcommand(
            "check", "Validate and play each board (default: every shipped board)");
        g_args.check->add_option("files", g_args.files, "Board files");
        g_args.stats = cmd.add_subcommand("stats", "Print a table of each board's numbers");
        g_args.stats->add_option("files", g_args.files, "Board files");
        g_args.render = cmd.add_subcommand("render", "Draw a PNG of each board at rest");
        g_args.render->add_option("files", g_args.files, "Board files");
        g_args.render->add_option("--out", g_args.picture.outDir, "Folder for the pictures")
            ->required();
        g_args.render->add_option("--width", g_args.picture.width, "Picture width in pixels")
            ->check(CLI::Range(16, 4096));
        g_args.render->add_option("--height", g_args.picture.height, "Picture height in pixels")
            ->check(CLI::Range(16, 4096));
        g_args.render->add_flag("--solved", g_args.picture.solved,
                                "Draw each board once its solution is played");
      },
      RunLevels,
  };
}
