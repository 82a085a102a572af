/*
 * Runs the board tools from the command line. LevelsCommand binds four subcommands to one shared
 * g_args, and RunLevels calls the function of the one that was parsed. That function walks the
 * list from Files, carries on past a failing board so that one run covers them all, and shows the
 * failure in its exit status.
 */
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/command.h"
#include "app/levels/check.h"
#include "app/levels/difficulty.h"
#include "app/levels/render.h"
#include "app/levels/solve.h"
#include "app/levels/stats.h"
#include "engine/core/json_text.h"

namespace {

// The subcommand pointers are filled by the setup callback in LevelsCommand, so RunLevels may use
// them only after it has run.
struct LevelsArgs {
  CLI::App* check = nullptr;
  CLI::App* stats = nullptr;
  CLI::App* render = nullptr;
  CLI::App* solve = nullptr;
  std::vector<std::string> files;
  std::string table;
  levels::RenderOptions picture;
  bool json = false;
  int jobs = 0;
} g_args;

int Jobs() {
  if (g_args.jobs > 0) return g_args.jobs;
  const unsigned n = std::thread::hardware_concurrency();
  // hardware_concurrency may return 0 when the number is unknown; two jobs are used then.
  return n > 0 ? static_cast<int>(n) : 2;
}

std::vector<std::string> Files() {
  return g_args.files.empty() ? levels::ShippedBoards() : g_args.files;
}

int RunCheck() {
  // With --table, the table `levels stats` prints goes to a file too, from the same run.
  std::ofstream table;
  if (!g_args.table.empty()) {
    // Opened before any board is played, so a path that cannot be written ends the command at once
    // and not after a long run.
    table.open(g_args.table, std::ios::binary | std::ios::trunc);
    if (!table) {
      std::cerr << "windlass levels check: cannot write " << g_args.table << "\n";
      return app::kExitNoOutput;
    }
    table << levels::TableHeader();
  }
  int failed = 0;
  const auto files = Files();
  for (const std::string& f : files) {
    const levels::BoardReport r = levels::CheckBoard(f, {Jobs()});
    // Failing boards get a row too, and the flush keeps the rows of finished boards on file if the
    // run is stopped.
    if (table.is_open()) table << levels::TableRow(r) << std::flush;
    if (r.faults.empty()) {
      // Relies on CheckBoard giving a board whenever it reports no faults.
      std::cout << "ok    " << f << "  " << r.board->name << "\n";
      continue;
    }
    ++failed;
    std::cout << "FAIL  " << f << ": ";
    for (size_t i = 0; i < r.faults.size(); ++i) std::cout << (i ? "; " : "") << r.faults[i];
    std::cout << "\n";
  }
  // With 50 files and 2 failures this prints "48 of 50 boards pass, 2 fail".
  std::cout << (files.size() - failed) << " of " << files.size() << " boards pass";
  if (failed) std::cout << ", " << failed << " fail";
  std::cout << "\n";
  return failed ? 1 : 0;
}

int RunStats() {
  std::cout << levels::TableHeader();
  int failed = 0;
  for (const std::string& f : Files()) {
    const levels::BoardReport r = levels::CheckBoard(f, {Jobs()});
    if (!r.faults.empty()) {
      ++failed;
      std::cerr << "windlass levels stats: " << f << ": " << r.faults.front() << "\n";
    }
    // Printed for a board with faults as well. The fault went to standard error, so redirected
    // output holds the table alone.
    std::cout << levels::TableRow(r);
  }
  return failed ? 1 : 0;
}

int RunRender() {
  std::error_code ec;
  // A folder that already exists is no error here and leaves ec clear.
  std::filesystem::create_directories(g_args.picture.outDir, ec);
  if (ec) {
    std::cerr << "windlass levels render: cannot make " << g_args.picture.outDir << ": "
              << ec.message() << "\n";
    return app::kExitNoOutput;
  }
  int status = 0;
  for (const std::string& f : Files()) {
    // The message is collected first so that the command and the board's file name can go in front
    // of it.
    std::ostringstream err;
    const int s = levels::RenderBoard(f, g_args.picture, err);
    if (s != 0) {
      std::cerr << "windlass levels render: " << f << ": " << err.str();
      // A later success does not reset this, so the exit status is that of the last board that
      // failed.
      status = s;
      continue;
    }
    std::cout << "drew " << f << "\n";
  }
  return status;
}

std::string Base(const std::string& file) {
  // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole name.
  // "boards/07.json" becomes "07"; the cut is at the first dot, so "a.b.json" becomes "a".
  std::string base = file.substr(file.find_last_of('/') + 1);
  return base.substr(0, base.find('.'));
}

std::string RopeLine(const levels::RopeSolution& r) {
  std::ostringstream o;
  o << "    " << r.hole << ": " << r.ownPins << " own pin" << (r.ownPins == 1 ? "" : "s") << ", "
    << r.Winning() << " of " << r.classes.size() << " classes win";
  // Points into r.classes, so the sort below moves pointers and leaves the solution's own order
  // alone.
  std::vector<const levels::RouteClass*> won;
  std::map<std::string, int> lost;
  for (const levels::RouteClass& c : r.classes) {
    if (c.won)
      won.push_back(&c);
    else
      ++lost[c.lost];
  }
  std::sort(won.begin(), won.end(), [](auto* a, auto* b) { return a->length < b->length; });
  // Shows the four shortest winning routes; the dots after the loop tell that there are more.
  for (size_t i = 0; i < won.size() && i < 4; ++i) {
    char len[32];
    std::snprintf(len, sizeof len, " (%.1f)", won[i]->length);
    o << (i ? "; " : ": ") << won[i]->Name() << len;
  }
  if (won.size() > 4) o << "; ...";
  std::vector<std::pair<int, std::string>> why;
  // Turned round to count first so that the sort goes by count. Sorting through reverse iterators
  // puts the largest in front: a 2, b 5, c 2 comes out as b, c, a, equal counts in reverse order
  // of text.
  for (const auto& [text, n] : lost) why.push_back({n, text});
  std::sort(why.rbegin(), why.rend());
  for (size_t i = 0; i < why.size() && i < 3; ++i)
    o << (i ? ", " : ". Lost: ") << why[i].first << " " << why[i].second;
  return o.str();
}

int RunSolve() {
  const auto files = Files();
  const auto t0 = std::chrono::steady_clock::now();
  // Descriptor 2 is standard error, where the progress goes. On a terminal each board overwrites
  // the same line; elsewhere it gets a line of its own.
  const bool tty = ::isatty(2);
  int status = 0, legs = 0;
  nlohmann::json all = nlohmann::json::array();
  if (!g_args.json)
    std::printf("%-6s %-18s %5s %7s %7s %5s %7s %8s %5s %6s  %s\n", "Board", "Name", "Ropes",
                "Classes", "Winning", "Share", "Clean", "Shortest", "Bits", "Detour", "Naive wins");
  for (size_t i = 0; i < files.size(); ++i) {
    const std::string& f = files[i];
    std::cerr << (tty ? "\r" : "") << "windlass levels solve: " << (i + 1) << " of " << files.size()
              << " " << Base(f) << (tty ? "   " : "\n") << std::flush;
    const levels::BoardReport r = levels::ReadBoard(f);
    // Without a board there is nothing to solve, so it gets neither a row nor a JSON entry.
    if (!r.board) {
      std::cerr << "windlass levels solve: " << f << ": " << r.faults.front() << "\n";
      status = 1;
      continue;
    }
    levels::SolveOptions options;
    options.jobs = Jobs();
    const levels::Solution s = levels::Solve(f, *r.board, options);
    legs += s.legs;
    // Unlike an unreadable board, one with a solving fault still gets its row or JSON entry; only
    // the exit status changes.
    if (!s.fault.empty()) {
      std::cerr << "windlass levels solve: " << f << ": " << s.fault << "\n";
      status = 1;
    }
    const levels::Difficulty d = levels::DifficultyOf(*r.board, s);
    if (g_args.json) {
      nlohmann::json j = levels::ToJson(s);
      j["difficulty"] = {
          {"share", d.share}, {"bits", d.bits}, {"detour", d.detour}, {"solvable", d.solvable}};
      all.push_back(j);
      continue;
    }
    std::string naive;
    for (const levels::Naive& n : s.naive)
      if (n.won) naive += (naive.empty() ? "" : ", ") + n.name;
    char row[512];
    // The name is cut to 18 characters to keep the columns in line, and a clean count that was
    // capped gets a plus sign after it.
    std::snprintf(row, sizeof row,
                  "%-6s %-18.18s %5zu %7d %7d %5.3f %6.0f%s %8.1f %5.1f %6.2f  %s\n",
                  Base(f).c_str(), s.name.c_str(), s.ropes.size(), s.Classes(), s.Winning(),
                  d.share, s.clean, s.cleanCapped ? "+" : " ", s.shortest, d.bits, d.detour,
                  naive.empty() ? "none" : naive.c_str());
    std::fputs(row, stdout);
    for (const levels::RopeSolution& rope : s.ropes) std::puts(RopeLine(rope).c_str());
    // Flushed after each board so that its rows appear while the next one is being solved.
    std::fflush(stdout);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Ends the progress line, which was being overwritten in place, before the totals are printed.
  if (tty) std::cerr << "\n";
  if (g_args.json) {
    // Printed once at the end, because the object holds the totals beside the boards. The seconds
    // are rounded to thousandths: 12.34567 becomes 12.346.
    std::cout << engine::JsonText({{"boards", all},
                                   {"legs", legs},
                                   {"jobs", Jobs()},
                                   {"seconds", std::round(seconds * 1000) / 1000}})
              << "\n";
  } else {
    // The board count is the length of the list, so boards that could not be read are included.
    std::printf("%zu boards, %d legs played in %.1f s (%d jobs)\n", files.size(), legs, seconds,
                Jobs());
  }
  return status;
}

int RunLevels() {
  if (g_args.check->parsed()) return RunCheck();
  if (g_args.stats->parsed()) return RunStats();
  if (g_args.render->parsed()) return RunRender();
  if (g_args.solve->parsed()) return RunSolve();
  // Reached only when no subcommand was parsed, which require_subcommand makes the parser refuse
  // beforehand.
  return app::kExitUsage;
}

}  // namespace

app::Command app::LevelsCommand() {
  return {
      "levels",
      "Check, solve and render the boards, print their numbers",
      [](CLI::App& cmd) {
        // Exactly one subcommand is accepted. The four can therefore share the fields of g_args,
        // such as files and jobs, without one overwriting another's.
        cmd.require_subcommand(1);
        g_args.check = cmd.add_subcommand(
            "check", "Validate and play each board (default: every shipped board)");
        g_args.check->add_option("files", g_args.files, "Board files");
        // Left out, the option keeps jobs at 0, which Jobs() takes as one for each processor; the
        // range check refuses a 0 typed by hand.
        g_args.check->add_option("--jobs", g_args.jobs, "Plays at once (default: one a processor)")
            ->check(CLI::Range(1, 256));
        g_args.check->add_option("--table", g_args.table,
                                 "Also write the table `levels stats` prints to this file");
        g_args.stats = cmd.add_subcommand("stats", "Print a table of each board's numbers");
        g_args.stats->add_option("files", g_args.files, "Board files");
        g_args.stats->add_option("--jobs", g_args.jobs, "Plays at once (default: one a processor)")
            ->check(CLI::Range(1, 256));
        g_args.render = cmd.add_subcommand("render", "Draw a PNG of each board at rest");
        g_args.render->add_option("files", g_args.files, "Board files");
        g_args.render->add_option("--out", g_args.picture.outDir, "Folder for the pictures")
            ->required();
        // Without the size options the picture keeps the defaults of levels::RenderOptions.
        g_args.render->add_option("--width", g_args.picture.width, "Picture width in pixels")
            ->check(CLI::Range(16, 4096));
        g_args.render->add_option("--height", g_args.picture.height, "Picture height in pixels")
            ->check(CLI::Range(16, 4096));
        g_args.render->add_flag("--solved", g_args.picture.solved,
                                "Draw each board once its solution is played");
        g_args.solve = cmd.add_subcommand(
            "solve", "Play every route class of every rope and measure each board's difficulty");
        g_args.solve->add_option("files", g_args.files, "Board files");
        g_args.solve->add_flag("--json", g_args.json, "One JSON object with every board");
        g_args.solve->add_option("--jobs", g_args.jobs, "Plays at once (default: one a processor)")
            ->check(CLI::Range(1, 256));
      },
      RunLevels,
  };
}
