#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

// Subcommands of the windlass executable: each tool (sim, shot, levels, play) lives in its own
// cmd_*.cpp, which gives its Command; main.cpp lists them.
namespace app {

struct Command {
  std::string name;  // empty: what `windlass` does with no subcommand
  std::string help;
  // Adds the command's options to its CLI11 subcommand (or to the root for the default).
  std::function<void(CLI::App&)> setup;
  // Runs after parsing; returns the exit status.
  std::function<int()> run;
};

Command LevelsCommand();
Command SimCommand();
Command SoakCommand();
// The commands that draw, built with the desktop front end only.
Command MousePathCommand();
Command PlayCommand();  // the default, with no subcommand
Command ShotCommand();

// Every command of this build, in the order --help lists them.
std::vector<Command> Commands();

}  // namespace app
