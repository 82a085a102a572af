#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

// Subcommands of the windlass executable: each tool (sim, shot, levels, play) lives in its own
// cmd_*.cpp, which gives its Command; main.cpp lists them.
namespace app {

// Exit statuses, the same for every command (the man page lists them).
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;    // it ran, and what it checked or played failed
inline constexpr int kExitUsage = 2;     // the command line or an input file is wrong
inline constexpr int kExitNoOutput = 3;  // no display or OpenGL, or a file cannot be written

// Counts on the command line: bounded, so a mistake reads as a short message.
inline CLI::Range CountRange(int lowest) {
  return CLI::Range(lowest, 100'000'000);
}

struct Command {
  std::string name;  // empty: what `windlass` does with no subcommand
  std::string help;
  // Adds the command's options to its CLI11 subcommand (or to the root for the default).
  std::function<void(CLI::App&)> setup;
  // Runs after parsing; returns the exit status.
  std::function<int()> run;
  // Only warnings and errors on stderr unless --verbose (the window game, where info
  // lines are noise to a player).
  bool quietLog = false;
};

Command LevelsCommand();
Command SimCommand();
Command SoakCommand();
// The commands that draw, built with the desktop front end only.
Command MousePathCommand();
Command PlayCommand();  // the default, with no subcommand
Command ShotCommand();
Command AaQualityCommand();

// Every command of this build, in the order --help lists them.
std::vector<Command> Commands();

}  // namespace app
