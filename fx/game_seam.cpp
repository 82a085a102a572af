/*
 * Stores a callback and asks it again on each query, so a changed setting takes effect at once.
 */
#include "fx/game_seam.h"

namespace fx_seam {
namespace {

std::function<bool()>& VibratorEnableSource() {
  static std::function<bool()> source;
  return source;
}

}  // namespace

void SetVibratorEnableSource(std::function<bool()> source) {
  VibratorEnableSource() = std::move(source);
}
bool VibratorEnable() {
  return VibratorEnableSource() ? VibratorEnableSource()() : true;
}

}  // namespace fx_seam
