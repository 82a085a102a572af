#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/levels/play.h"
#include "app/levels/solve.h"
#include "rope/board_data.h"

// The whole verdict on one board file: its format, its layout and its play.
namespace levels {

struct BoardReport {
  std::string file;
  std::optional<board::BoardData> board;  // none when the file is refused
  std::vector<std::string> faults;        // empty: the board ships
  Played solved;                          // the solution's play, when it ran
  int place = 0;                          // the board's number in the game, 0: none
  std::optional<Solution> solution;       // the route solver's findings, when it ran
};

// How many plays run at once in the route solver.
struct CheckOptions {
  int jobs = 1;
};

// Reads the board in `file`: `board` set, or a fault why it is refused.
BoardReport ReadBoard(const std::string& file);
// Reads, checks and plays the board in `file`, and judges what the route solver finds by the
// board's place in the game: the number its file is named by (Stage/31.json is board 31).
BoardReport CheckBoard(const std::string& file, const CheckOptions& options = {});

// The most winning route classes a board's place allows: for boards 31 on, per rope; for 11
// to 30, as a share of every rope's classes together. Negative: no limit.
int MostWinningPerRope(int place);
float MostWinningShare(int place);

// Every board the game ships, Stage/01 to Stage/50 under the assets root, present or not.
std::vector<std::string> ShippedBoards();

}  // namespace levels
