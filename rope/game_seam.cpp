/*
 * Keeps the callbacks a game installs and forwards calls to them, with a plain fallback for each
 * one not set.
 */
#include "rope/game_seam.h"

namespace rope_seam {
namespace {

struct Sources {
  std::function<InvalidColors()> colors;
  std::function<Stage*()> stage;
  std::function<void()> won;
};
// Built on first use, so a setter may run even during static initialisation of another source
// file.
Sources& S() {
  static Sources s;
  return s;
}

}  // namespace

void SetInvalidColorsSource(std::function<InvalidColors()> source) {
  S().colors = std::move(source);
}
InvalidColors CurrentInvalidColors() {
  return S().colors ? S().colors() : InvalidColors{};
}

void SetStageSource(std::function<Stage*()> source) {
  S().stage = std::move(source);
}
Stage* CurrentStage() {
  return S().stage ? S().stage() : nullptr;
}

void SetLevelWonHandler(std::function<void()> handler) {
  S().won = std::move(handler);
}
void LevelWon() {
  if (S().won) S().won();
}

}  // namespace rope_seam
