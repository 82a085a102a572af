/*
 * Command-line front of the edge smoothing score: the setup callback binds the options to g_args,
 * and RunQualityCommand turns them into QualityOptions for shot::RunQuality and passes its status
 * on.
 */
#include <iostream>
#include <string>

#include "app/command.h"
#include "app/shot/aa_quality.h"
#include "app/size_arg.h"

namespace {

// Kept at file level because the setup callback and the run function share no argument; the parser
// writes here after the setup has returned.
struct QualityArgs {
  std::string size = "1080x1920";
  std::string out;
} g_args;

int RunQualityCommand() {
  shot::QualityOptions o;
  // The parser takes --size as plain text, so a malformed size is refused here, before anything is
  // drawn.
  if (!app::ParseSize(g_args.size, &o.width, &o.height)) {
    std::cerr << "windlass aa-quality: --size wants WIDTHxHEIGHT (1..8192), not " << g_args.size
              << "\n";
    return 2;
  }
  o.outDir = g_args.out;
  const int status = shot::RunQuality(o, std::cout, std::cerr);
  if (status != 0) std::cerr << "windlass aa-quality: failed\n";
  return status;
}

}  // namespace

app::Command app::AaQualityCommand() {
  return {
      "aa-quality",
      "Score the edge smoothing against 4x4 supersampling on boards 01, 30 and 50, offscreen",
      [](CLI::App& cmd) {
        cmd.add_option("--size", g_args.size, "Picture size, WIDTHxHEIGHT (default 1080x1920)");
        cmd.add_option(
               "--out", g_args.out,
               "Folder for side-by-side crops (reference, msaa4, edges, none) of each frame")
            ->check(CLI::ExistingDirectory);
      },
      RunQualityCommand,
  };
}
