// Simulator scripts: any bytes give a script whose every value the runner can carry out
// without further checks, or a refusal that says which key or step is at fault.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "app/sim/sim_script.h"

namespace {

// Aborts so that the fuzzer records the input that broke the rule.
void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "sim script invariant broken: %s\n", what);
  std::abort();
}

void RequirePoint(engine::Vec2 p) {
  Require(std::isfinite(p.x) && std::isfinite(p.y), "finite point");
  Require(std::fabs(p.x) <= 1e6f && std::fabs(p.y) <= 1e6f, "point in range");
}

// Covers the values that have a range or a required kind. The device and the board path are
// optional and are checked only when the script gives them.
void Check(const sim::Script& s) {
  Require(std::isfinite(s.dt) && s.dt > 0 && s.dt <= 1, "dt in (0, 1]");
  for (const auto& [key, v] : s.prefs)
    Require(v.is_number_integer() || v.is_number_float() || v.is_string() || v.is_boolean(),
            "pref value of a storable kind");
  if (s.device)
    Require(s.device->screenWidth >= 1 && s.device->screenHeight >= 1 &&
                s.device->screenWidth <= 16384 && s.device->screenHeight <= 16384,
            "screen size");
  if (s.board) Require(!s.board->empty(), "board path not empty");
  for (const sim::Step& step : s.steps) {
    // The lambda is compiled once per step type, and `if constexpr` drops the branches that would
    // read fields the type lacks. A step type with no branch passes unchecked, so a new one with
    // limits needs its own branch.
    std::visit(
        [](const auto& st) {
          using T = std::decay_t<decltype(st)>;
          // Zero frames are allowed here, while a dragTo needs at least one.
          if constexpr (std::is_same_v<T, sim::Frames>)
            Require(st.count >= 0 && st.count <= 10'000'000, "frame count");
          else if constexpr (std::is_same_v<T, sim::DragTo>) {
            Require(st.frames >= 1 && st.frames <= 10'000'000, "dragTo frames");
            RequirePoint(st.at);
          } else if constexpr (std::is_same_v<T, sim::Press> || std::is_same_v<T, sim::Drag>)
            RequirePoint(st.at);
          else if constexpr (std::is_same_v<T, sim::Click>)
            Require(!st.name.empty(), "click names an object");
        },
        step);
  }
}

}  // namespace

// Either outcome is tested: an accepted script goes through Check, a refused one must have filled
// in `error`.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto script = sim::ParseScript(text, &error);
  if (script)
    Check(*script);
  else
    Require(!error.empty(), "a refusal says why");
  return 0;
}
