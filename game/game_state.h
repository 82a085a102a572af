#pragma once
#include <cstdint>

// Where the game is: the hall before the first start, playing a board, or showing a result.
enum class GameState : int32_t { Hall = 0, Gaming = 1, Result = 2 };
