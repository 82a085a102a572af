#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/command.h"
#include "app/scene/game_services.h"
#include "app/sim/sim_runner.h"
#include "app/sim/sim_script.h"
#include "app/size_arg.h"
#include "platform/view_fit.h"

// Prints the mouse gestures that play a level's stored solution in the game window, in the
// window's own pixels: the simulator plays the solution on a screen the size of the window's
// view and every pointer event it sends is mapped back through the window's letter-boxing.
// tools/window_play.sh feeds the lines to xdotool.

namespace {

struct MousePathArgs {
  int level = 1;
  std::string window = "540x960";
} g_args;

const char* KindName(sim::PointerSent::Kind k) {
  switch (k) {
    case sim::PointerSent::Kind::Down:
      return "down";
    case sim::PointerSent::Kind::Move:
      return "move";
    case sim::PointerSent::Kind::Up:
      return "up";
  }
  return "?";
}

int RunMousePath() {
  int ww = 0, wh = 0;
  if (!app::ParseSize(g_args.window, &ww, &wh)) {
    std::cerr << "windlass mouse-path: --window wants WIDTHxHEIGHT (1..8192), not " << g_args.window
              << "\n";
    return app::kExitUsage;
  }
  // The window's framebuffer is taken to be as large as the window (no display scaling).
  const platform::PixelRect view = platform::FitAspect(ww, wh);
  const engine::Vec2 size{static_cast<float>(ww), static_cast<float>(wh)};
  const nlohmann::json text = {
      {"prefs", {{"LevelNum", g_args.level}, {"VibratorEnable", false}}},
      {"device", {{"model", "Desktop"}, {"screen", {view.width, view.height}}, {"os", "desktop"}}},
      // The window's banner comes a second after start and the board is framed above it;
      // the solution is played once it is up, as tools/window_play.sh waits for it too.
      {"steps", {{{"frames", 90}}, {{"solve", true}}, {{"frames", 30}}, {{"dump", "end"}}}}};
  std::string error;
  const auto script = sim::ParseScript(text.dump(), &error);
  if (!script) {
    std::cerr << "windlass mouse-path: " << error << "\n";
    return app::kExitUsage;
  }

  std::vector<sim::PointerSent> sent;
  sim::RunOptions options;
  options.remoteFile = app::DesktopServiceOptions().remoteFile;  // the window game's settings
  options.onPointer = [&](const sim::PointerSent& p) { sent.push_back(p); };
  std::ostringstream out, err;
  if (sim::Run(*script, options, out, err) != 0) {
    std::cerr << "windlass mouse-path: level " << g_args.level << ": " << err.str();
    return app::kExitFailed;
  }
  const nlohmann::json end = nlohmann::json::parse(out.str(), nullptr, false);
  const bool won = !end.is_discarded() && end.value("state", "") == "Result" &&
                   end.value("levelNum", 0) > g_args.level;

  std::printf(
      "# level %d: window %dx%d, view %d,%d %dx%d (from the top left), %zu events; "
      "columns: kind, frame at 60 a second, x, y\n",
      g_args.level, ww, wh, view.x, wh - view.y - view.height, view.width, view.height,
      sent.size());
  const int64_t first = sent.empty() ? 0 : sent.front().frame;
  for (const sim::PointerSent& p : sent) {
    const engine::Vec2 w = platform::ViewToWindow(p.screen, size, size, view);
    std::printf("%s %" PRId64 " %.1f %.1f\n", KindName(p.kind), p.frame - first, w.x, w.y);
  }
  if (!won) {
    std::cerr << "windlass mouse-path: level " << g_args.level
              << ": the stored solution does not win it in the simulator\n";
    return app::kExitFailed;
  }
  return 0;
}

}  // namespace

app::Command app::MousePathCommand() {
  return {
      "mouse-path",
      "Print the window mouse path that plays a level's solution",
      [](CLI::App& cmd) {
        cmd.add_option("--level", g_args.level, "Stored level number to play (default 1)")
            ->check(CLI::Range(1, 1000000));
        cmd.add_option("--window", g_args.window,
                       "The game window's size in pixels, WIDTHxHEIGHT (default 540x960)");
      },
      RunMousePath,
  };
}
