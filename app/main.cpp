/*
 * Starts the program: builds a command line from a table of commands, parses it, sets how much is
 * logged and runs the command picked. Each command registers its own options through its setup
 * before parsing, and its run is called only after the log level is set. Its return value becomes
 * the exit code.
 */
#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/command.h"
#include "engine/log/launch_trace.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace app {

std::vector<Command> Commands() {
#ifdef WINDLASS_HAS_FRONTEND
  // These four extra commands exist only in a build with the front end; the list below must hold
  // in one without it.
  return {LevelsCommand(),    MousePathCommand(), PlayCommand(), ShotCommand(),
          AaQualityCommand(), SimCommand(),       SoakCommand()};
#else
  return {LevelsCommand(), SimCommand(), SoakCommand()};
#endif
}

}  // namespace app

int main(int argc, char** argv) {
  engine::LaunchTrace::Mark("main");
  CLI::App cli{"Windlass: a rope-winding puzzle game", "windlass"};
  cli.require_subcommand(0, 1);
  cli.set_version_flag("--version", "windlass " WINDLASS_VERSION);
  // The log options belong to the program and to every command, at any depth.
  bool verbose = false, quiet = false;
  // Recursive, hence a named std::function; the empty filter yields every subcommand, not just
  // parsed ones. All the flags write the same two variables, so their place on the command line
  // doesn't matter.
  std::function<void(CLI::App&)> addLogFlags = [&](CLI::App& app) {
    auto* verboseFlag =
        app.add_flag("--verbose", verbose, "Log everything on stderr, debug lines included");
    app.add_flag("--quiet", quiet, "Log only errors on stderr")->excludes(verboseFlag);
    for (CLI::App* sub : app.get_subcommands({})) addLogFlags(*sub);
  };
  const app::Command* chosen = nullptr;
  const app::Command* fallback = nullptr;
  std::vector<std::pair<CLI::App*, const app::Command*>> subs;
  // Must outlive the run call: chosen, fallback and subs point into this vector.
  const std::vector<app::Command> commands = app::Commands();
  for (const auto& c : commands) {
    // A command without a name puts its options on the program itself and runs when no subcommand
    // is given.
    if (c.name.empty()) {
      fallback = &c;
      if (c.setup) c.setup(cli);
      continue;
    }
    CLI::App* sub = cli.add_subcommand(c.name, c.help);
    if (c.setup) c.setup(*sub);
    subs.emplace_back(sub, &c);
  }
  // Comes after the loop, since it reaches only subcommands already added.
  addLogFlags(cli);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::Success& e) {
    return cli.exit(e);  // --help, --version
  } catch (const CLI::ParseError& e) {
    // Every command-line mistake is the same usage error, named as the program's own.
    std::fprintf(stderr, "windlass: %s\nRun 'windlass --help' for the commands and options.\n",
                 e.what());
    return app::kExitUsage;
  }
  for (auto& [sub, c] : subs)
    if (sub->parsed()) chosen = c;
  if (!chosen) chosen = fallback;
  using engine::LogLevel;
  // First match wins: verbose, then quiet, then the command's own quietLog, then Info.
  engine::Log::SetEchoLevel(verbose                      ? LogLevel::Debug
                            : quiet                      ? LogLevel::Error
                            : chosen && chosen->quietLog ? LogLevel::Warning
                                                         : LogLevel::Info);
  engine::Log::Debug("Assets from " + engine::Platform::AssetsRoot());
  if (!chosen) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  }
  return chosen->run ? chosen->run() : 0;
}
