#include "app/levels/render.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/json_text.h"

#if WINDLASS_HAS_FRONTEND
#include "app/shot/shot.h"
#endif

namespace levels {

int RenderBoard(const std::string& file, const RenderOptions& options, std::ostream& err) {
#if WINDLASS_HAS_FRONTEND
  // Through the script reader, so the picture's run is exactly a script file's.
  // A shipped board's number is its level, so the HUD and the level-one guide show as in play.
  int level = 2;
  try {
    const int n = std::stoi(std::filesystem::path(file).stem().string());
    if (n >= 1 && n <= 50) level = n;
  } catch (const std::exception&) {
  }
  nlohmann::json script = {{"prefs", {{"LevelNum", level}}},
                           {"board", file},
                           {"steps", nlohmann::json::array({{{"frames", 30}}})}};
  if (options.solved) {
    script["steps"].push_back({{"solve", true}});
    script["steps"].push_back({{"frames", 2}});
  }
  std::string error;
  auto parsed = sim::ParseScript(engine::JsonText(script), &error);
  if (!parsed) {
    err << error << "\n";
    return 2;
  }
  parsed->board = file;  // as given: the text form spells bytes that are not UTF-8 as U+FFFD
  shot::Request r;
  r.script = std::move(*parsed);
  r.width = options.width;
  r.height = options.height;
  r.out = (std::filesystem::path(options.outDir) / std::filesystem::path(file).stem()).string() +
          ".png";
  return shot::Render(r, nullptr, err);
#else
  (void)file;
  (void)options;
  err << "this build has no front end to draw with\n";
  return 3;  // nothing to draw with
#endif
}

}  // namespace levels
