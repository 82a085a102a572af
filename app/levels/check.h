#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/levels/play.h"
#include "rope/board_data.h"

// The whole verdict on one board file: its format, its layout and its play.
namespace levels {

struct BoardReport {
  std::string file;
  std::optional<board::BoardData> board;  // none when the file is refused
  std::vector<std::string> faults;        // empty: the board ships
  Played solved;                          // the solution's play, when it ran
};

// Reads the board in `file`: `board` set, or a fault why it is refused.
BoardReport ReadBoard(const std::string& file);
// Reads, checks and plays the board in `file`.
BoardReport CheckBoard(const std::string& file);

// Every board the game ships, Stage/01 to Stage/50 under the assets root, present or not.
std::vector<std::string> ShippedBoards();

}  // namespace levels
