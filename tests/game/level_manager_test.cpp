/*
 * Checks how a level number becomes a board path: 1 to 50 name their own board, lower numbers fall
 * back to the first, and higher ones draw a board from the shared random generator.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "engine/core/world.h"
#include "engine/platform/random.h"
#include "game/game.h"
#include "game/level_manager.h"

namespace {

struct PathCase {
  int level;
  const char* path;
};

TEST(LevelManagerTest, FixedLevelsMapToTheirBoards) {
  engine::World world;
  const PathCase cases[] = {{-3, "Stage/01"}, {0, "Stage/01"},  {1, "Stage/01"},
                            {7, "Stage/07"},  {9, "Stage/09"},  {10, "Stage/10"},
                            {49, "Stage/49"}, {50, "Stage/50"}, {INT32_MIN, "Stage/01"}};
  for (const PathCase& c : cases)
    EXPECT_EQ(GGame::Game::LevelManager().GetStagePath(c.level), c.path) << "level " << c.level;
}

TEST(LevelManagerTest, LevelsPastFiftyDrawEveryBoardAndOnlyThose) {
  engine::World world;
  engine::Random::InitState(123);
  std::set<std::string> seen;
  for (int i = 0; i < 2000; ++i) {
    // Odd passes use 51, the first level that draws at random; even ones use very large levels.
    // 2000 draws give about 40 per board, enough to see all fifty.
    const int level = (i % 2) ? 51 : 100000 + i;
    const std::string p = GGame::Game::LevelManager().GetStagePath(level);
    ASSERT_EQ(p.size(), 8u) << p;
    const int n = std::stoi(p.substr(6));
    ASSERT_TRUE(p.rfind("Stage/", 0) == 0 && n >= 1 && n <= 50) << p;
    seen.insert(p);
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(LevelManagerTest, RandomDrawsFollowTheSharedGenerator) {
  engine::World world;
  auto draws = [] {
    engine::Random::InitState(7);
    std::string all;
    for (int i = 0; i < 20; ++i) all += GGame::Game::LevelManager().GetStagePath(60) + ",";
    return all;
  };
  // Seeding with 7 before each run must repeat the sequence, which holds only if the draws come
  // from engine::Random.
  EXPECT_EQ(draws(), draws());
}

}  // namespace
