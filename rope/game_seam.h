#pragma once
#include <functional>

#include "engine/math/color.h"

class Stage;

// What the pieces of a board read from the game that plays it, and what they tell it; set by
// the game at start-up. Until wired (a board tried on its own by tools and tests), invalid
// pieces are plain red, no board is in play and a finished board tells nobody.
namespace rope_seam {

// The designer's colours for invalid pieces (the gameplay controller's KnobInvaildColor,
// RopeInvaildColor, PinInvaildColor and ObstacleInvaildColor).
struct InvalidColors {
  engine::Color knob = engine::Color::Red();
  engine::Color rope = engine::Color::Red();
  engine::Color pin = engine::Color::Red();
  engine::Color obstacle = engine::Color::Red();
};
void SetInvalidColorsSource(std::function<InvalidColors()> source);
InvalidColors CurrentInvalidColors();

// The board in play (the controller's Stage), whose holes the crossing and level-won tests
// walk; null when none is.
void SetStageSource(std::function<Stage*()> source);
Stage* CurrentStage();

// Told when the last rope of the board in play is home, complete and clean (the controller's
// GameSuccess).
void SetLevelWonHandler(std::function<void()> handler);
void LevelWon();

}  // namespace rope_seam
