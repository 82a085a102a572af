/*
 * Loads the script named on the command line, fills sim::RunOptions from the other options and
 * lets sim::Run play it. Parsing fills g_args before RunSim reads it. A script that does not load
 * ends with kExitUsage; otherwise the status of sim::Run is returned unchanged.
 */
#include <iostream>
#include <sstream>
#include <string>

#include "app/command.h"
#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"

namespace {

struct SimArgs {
  std::string script;
  std::string prefs;
  std::string analytics;
  std::string remote;
} g_args;

int RunSim() {
  std::string error;
  auto script = sim::LoadScript(g_args.script, &error);
  if (!script) {
    std::cerr << "windlass sim: " << error << "\n";
    return app::kExitUsage;
  }
  sim::RunOptions options;
  options.prefsPath = g_args.prefs;
  options.analyticsPath = g_args.analytics;
  options.remoteFile = g_args.remote;
  std::ostringstream err;
  // Dumps go straight to stdout, while messages are gathered in err so that they can follow the
  // script's name, and are printed only when the run fails.
  const int status = sim::Run(*script, options, std::cout, err);
  if (status != 0) std::cerr << "windlass sim: " << g_args.script << ": " << err.str();
  return status;
}

}  // namespace

app::Command app::SimCommand() {
  return {
      "sim",
      "Run the game headless from a script, printing JSON dumps",
      [](CLI::App& cmd) {
        cmd.add_option("script", g_args.script, "Script file (JSON)")->required();
        cmd.add_option("--prefs", g_args.prefs,
                       "Preference store file (default: fresh, in memory)");
        cmd.add_option("--analytics", g_args.analytics,
                       "Analytics events file, one JSON object a line (default: none)");
        cmd.add_option("--remote", g_args.remote,
                       "Remote settings file, used when the script has no \"remote\"");
      },
      RunSim,
  };
}
