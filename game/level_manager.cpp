/*
 * Turns a level number into a board path, drawing a random board past the last one.
 */
#include "game/level_manager.h"

#include <algorithm>
#include <cstdio>

#include "engine/platform/random.h"

std::string LevelManager::GetStagePath(int level) const {
  if (level > kStageCount) level = engine::Random::Range(1, kStageCount + 1);
  // Raises 0 and negative levels to 1, so -3 gives "Stage/01".
  level = std::clamp(level, 1, kStageCount);
  char buf[16];
  std::snprintf(buf, sizeof buf, "Stage/%02d", level);
  return buf;
}
