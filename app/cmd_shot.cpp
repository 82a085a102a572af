/*
 * Turns the command line into one shot::Request and hands it to shot::Render for a picture, a
 * timing or both. The setup callback binds the options to g_args and RunShot reads them after
 * parsing, so the values must outlive the setup call. RunShot takes its script from --script or
 * builds one for a level, then lays the other options over it. A bad size, a script that does not
 * load or a request with no output ends with kExitUsage before anything is rendered.
 */
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "app/command.h"
#include "app/shot/shot.h"
#include "app/sim/sim_script.h"
#include "app/size_arg.h"

namespace {

struct ShotArgs {
  // 0 means --level was not given; a typed value cannot be mistaken for it because the option
  // accepts 1 and up.
  int level = 0;
  std::string board;
  std::string script;
  std::string prefs;
  std::string out;
  std::string size = "1080x1920";
  int frames = 0;
  bool timing = false;
  bool moveRopes = false;
  std::string aa = "edges";
} g_args;

int RunShot() {
  shot::Request r;
  if (!app::ParseSize(g_args.size, &r.width, &r.height)) {
    std::cerr << "windlass shot: --size wants WIDTHxHEIGHT (1..8192), not " << g_args.size << "\n";
    return app::kExitUsage;
  }
  if (!g_args.script.empty()) {
    std::string error;
    auto script = sim::LoadScript(g_args.script, &error);
    if (!script) {
      std::cerr << "windlass shot: " << error << "\n";
      return app::kExitUsage;
    }
    r.script = std::move(*script);
    // An explicit --level overrides the level the script stores: with --level 7 and a script that
    // sets LevelNum to 3, the run gets 7. Without it the script's own value stands.
    if (g_args.level > 0) r.script.prefs["LevelNum"] = g_args.level;
  } else {
    r.script = shot::LevelScript(g_args.level > 0 ? g_args.level : 1);
  }
  // Applied after the script is chosen, so --board also replaces a board that the script names
  // itself.
  if (!g_args.board.empty()) r.script.board = g_args.board;
  r.prefsPath = g_args.prefs;
  r.out = g_args.out;
  r.frames = g_args.frames;
  r.moveRopes = g_args.moveRopes;
  // The word edges matches neither test and keeps the antiAliasing value a Request starts with;
  // the option's IsMember check stops a misspelt word from doing the same.
  if (g_args.aa == "msaa") r.antiAliasing = platform::AntiAliasing::Multisample;
  if (g_args.aa == "none") r.antiAliasing = platform::AntiAliasing::None;
  if (r.out.empty() && !g_args.timing) {
    std::cerr << "windlass shot: nothing to do: give --out FILE.png or --timing\n";
    return app::kExitUsage;
  }
  shot::Timing t;
  std::ostringstream err;
  const int status = shot::Render(r, &t, err);
  if (status != 0) {
    std::cerr << "windlass shot: " << err.str();
    return status;
  }
  if (!r.out.empty()) std::cout << "wrote " << r.out << " (" << r.width << "x" << r.height << ")\n";
  // When t.frames is 0 there is no average to show, so the line is left out and the command still
  // returns 0.
  if (g_args.timing && t.frames > 0) {
    std::printf(
        "%d frames at %dx%d: frame %.2f ms (update %.2f ms, draw %.2f ms); mesh uploads %llu, "
        "buffer allocations %llu\n",
        t.frames, r.width, r.height, t.frameMs, t.updateMs, t.drawMs,
        static_cast<unsigned long long>(t.meshUploads),
        static_cast<unsigned long long>(t.meshAllocations));
  }
  return 0;
}

}  // namespace

app::Command app::ShotCommand() {
  return {
      "shot",
      "Render the game offscreen after an optional simulator script and write a PNG",
      [](CLI::App& cmd) {
        auto* level = cmd.add_option("--level", g_args.level, "Level to open (stored LevelNum)")
                          ->check(app::CountRange(1));
        // Both options pick the board, so CLI11 refuses them together.
        cmd.add_option("--board", g_args.board, "Board file played in place of the catalogue's")
            ->excludes(level);
        cmd.add_option("--script", g_args.script, "Simulator script run before the picture");
        cmd.add_option("--prefs", g_args.prefs,
                       "Preference store file (default: fresh, in memory)");
        cmd.add_option("--out", g_args.out, "PNG file to write");
        cmd.add_option("--size", g_args.size, "Picture size, WIDTHxHEIGHT (default 1080x1920)");
        cmd.add_option("--frames", g_args.frames, "Frames stepped and drawn after the script")
            ->check(app::CountRange(0));
        cmd.add_flag("--timing", g_args.timing,
                     "Print the average frame time of those frames, update and drawing apart");
        cmd.add_option("--aa", g_args.aa,
                       "Anti-aliasing: edges (the game's), msaa (four samples a pixel) or none")
            ->check(CLI::IsMember({"edges", "msaa", "none"}));
        cmd.add_flag("--move-ropes", g_args.moveRopes,
                     "During those frames every rope's knob circles, so every tube is rebuilt");
      },
      RunShot,
  };
}
