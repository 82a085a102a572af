/*
 * Keeps both sources in a function-local static, so they can be set at any point of start-up, and
 * falls back to the defaults while a source is empty.
 */
#include "ads/game_seam.h"

#include "framework/cutils.h"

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
  return S().isIpad ? S().isIpad() : GGame::CUtils::IsIpad();
}

}  // namespace ads_seam
