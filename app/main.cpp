#include <CLI/CLI.hpp>
#include <cstdio>
#include <vector>

#include "app/command.h"

namespace app {

std::vector<Command> Commands() {
#ifdef WINDLASS_HAS_FRONTEND
  return {LevelsCommand(), MousePathCommand(), PlayCommand(),
          ShotCommand(),   SimCommand(),       SoakCommand()};
#else
  return {LevelsCommand(), SimCommand(), SoakCommand()};
#endif
}

}  // namespace app

int main(int argc, char** argv) {
  CLI::App cli{"Windlass: a rope-winding puzzle game"};
  cli.require_subcommand(0, 1);
  const app::Command* chosen = nullptr;
  const app::Command* fallback = nullptr;
  std::vector<std::pair<CLI::App*, const app::Command*>> subs;
  const std::vector<app::Command> commands = app::Commands();
  for (const auto& c : commands) {
    if (c.name.empty()) {
      fallback = &c;
      if (c.setup) c.setup(cli);
      continue;
    }
    CLI::App* sub = cli.add_subcommand(c.name, c.help);
    if (c.setup) c.setup(*sub);
    subs.emplace_back(sub, &c);
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return cli.exit(e);
  }
  for (auto& [sub, c] : subs)
    if (sub->parsed()) chosen = c;
  if (!chosen) chosen = fallback;
  if (!chosen) {
    std::fputs(cli.help().c_str(), stdout);
    return 0;
  }
  return chosen->run ? chosen->run() : 0;
}
