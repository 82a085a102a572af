#include "ads/game_seam.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/world.h"

namespace ads_seam {
namespace {

struct Sources {
  std::function<int()> level;
  std::function<bool()> isIpad;
};
Sources& S() {
  static Sources s;
  return s;
}

}  // namespace

void SetCurrentLevelSource(std::function<int()> source) {
  S().level = std::move(source);
}
int CurrentLevel() {
  return S().level ? S().level() : 0;
}

void SetIsIpadSource(std::function<bool()> source) {
  S().isIpad = std::move(source);
}
bool IsIpad() {
  if (S().isIpad) return S().isIpad();
  if (!engine::World::HasCurrent()) return false;
  std::string m = engine::World::Current().device().model;
  std::transform(m.begin(), m.end(), m.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  size_t b = m.find_first_not_of(" \t\r\n");
  return b != std::string::npos && m.compare(b, 4, "ipad") == 0;
}

}  // namespace ads_seam
