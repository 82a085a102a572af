#pragma once
#include <CLI/CLI.hpp>
#include <functional>
#include <string>

// Subcommands of the windlass executable register themselves from their own files, so
// each tool (sim, shot, levels, play) lives in one place.
namespace app {

struct Command {
  std::string name;  // empty: what `windlass` does with no subcommand
  std::string help;
  // Adds the command's options to its CLI11 subcommand (or to the root for the default).
  std::function<void(CLI::App&)> setup;
  // Runs after parsing; returns the exit status.
  std::function<int()> run;
};

// Call at namespace scope in a command's file: `static app::Registrar reg{{...}};`
struct Registrar {
  explicit Registrar(Command c);
};

const std::vector<Command>& Commands();

}  // namespace app
