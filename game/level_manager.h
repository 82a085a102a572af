#pragma once
#include "game/singleton.h"

// The level catalogue: maps level numbers to boards.
class LevelManager {
 public:
  void Init() {}

 private:
  friend class GGame::Singleton<LevelManager>;
  LevelManager() = default;
};
