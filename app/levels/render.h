#pragma once
#include <ostream>
#include <string>

// Pictures of boards for review, drawn offscreen by the front end.
namespace levels {

struct RenderOptions {
  std::string outDir;
  int width = 540, height = 960;
  bool solved = false;  // draw the board once its solution is played, not at rest
};

// Writes OUT/<board file name>.png. 0 when written; otherwise the front end's status with a
// line in `err` (2 also when this build has no front end).
int RenderBoard(const std::string& file, const RenderOptions& options, std::ostream& err);

}  // namespace levels
