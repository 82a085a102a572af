#pragma once

class Stage;

// What the board measures for the progress bar and the score: how many of its ropes are home
// (dropped on their sockets complete and clean, as the level-won test counts them), and, once
// it is won, how quickly. The design leaves both at 0; a player reads the bar as "how much of
// this board is done" and the score as "how well", so this is what they show.
struct BoardTally {
  int ropes = 0;
  int home = 0;
  int speedBonus = 0;  // awarded with a win that brought every rope home only
  int score = 0;
  float progress = 0;  // home / ropes, 0 for a board without ropes
};

// 100 points for each rope home, and with the win 5 more for every second under 20 s a rope.
inline constexpr int kPointsPerRope = 100;
inline constexpr float kParSecondsPerRope = 20;
inline constexpr int kPointsPerSecondUnderPar = 5;

// The tally of `stage` after `seconds` of play; `won` adds the speed bonus when every rope
// is home.
BoardTally TallyBoard(const Stage* stage, float seconds, bool won);
