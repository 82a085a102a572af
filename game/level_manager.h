#pragma once
#include <string>

#include "game/singleton.h"

// The level catalogue: maps level numbers to boards. Fifty boards ship; a level past the
// fiftieth draws one of them at random at every call.
class LevelManager {
 public:
  static constexpr int kStageCount = 50;

  void Init() {}
  // "Stage/NN" for the board of `level`; levels above 50 draw from the shared generator.
  std::string GetStagePath(int level) const;

 private:
  friend class GGame::Singleton<LevelManager>;
  LevelManager() = default;
};
