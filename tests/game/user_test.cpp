/*
 * Checks how the player's saved profile passes between the preference store and the `User` object,
 * and how long that object is kept. The tests fill the store or leave it fresh, create the user,
 * then compare both sides, because loading also writes defaults and corrected values back. The
 * last test covers the two ways to reach the object, the `Singleton` slot and the `Game` registry,
 * which can come to hold different objects.
 */
#include "game/user.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/pref_store.h"
#include "framework/event_manager.h"
#include "game/game.h"
#include "game/level_manager.h"
#include "game/singleton.h"
#include "ui/skin_manager.h"

using engine::PrefStore;
using GGame::Game;
using GGame::Singleton;

namespace {

class UserTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, and members are built in this order, so a world
  // exists before the store is fetched.
  engine::World world;
  PrefStore& store = engine::Prefs::Store();
};

TEST_F(UserTest, FreshStoreGetsEveryProfileKeyWithItsDefault) {
  Singleton<User>::Create();
  const std::vector<std::pair<std::string, PrefStore::Value>> expected = {
      {"BestScore", 0},
      {"ChestSkinPassed", 100},
      {"Coins", 0},
      {"IsNeedTutorials", 1},
      {"Keys", 0},
      {"LastSkinRewardLevel", 0},
      {"LevelNum", 1},
      {"NoAds", 0},
      {"PlayCount", 0},
      {"Score", 0},
      {"SkinRewardToPlayed", -1},
      {"SoundEnable", 0},
      {"UserName", std::string()},
      {"VibratorEnable", 1},
  };
  // Compares the whole store, so an extra or missing key fails as well as a wrong value.
  EXPECT_EQ(store.All(), expected);
  User& u = *Singleton<User>::Instance();
  EXPECT_EQ(u.LevelNum(), 1);
  EXPECT_TRUE(u.VibratorEnable.Value());
  EXPECT_FALSE(u.SoundEnable.Value());
  EXPECT_EQ(u.SkinRewardToPlayed.Value(), -1);
}

// Stored values are taken as they are; values of the wrong kind count as absent and are
// replaced by the default.
TEST_F(UserTest, StoredValuesLoadAsStoredAndWrongKindsFallBack) {
  store.SetInt("LevelNum", 0);
  store.SetInt("Coins", 250);
  store.SetInt("SoundEnable", 3);
  store.SetString("BestScore", "lots");
  store.SetFloat("SkinRewardToPlayed", 2.5f);
  store.SetInt("UserName", 5);
  User& u = Singleton<User>::Create();
  EXPECT_EQ(u.LevelNum(), 0);
  EXPECT_EQ(u.Coins.Value(), 250);
  EXPECT_TRUE(u.SoundEnable.Value());
  // Loading also rewrites the flag: the stored 3 reads as true and goes back as 1.
  EXPECT_EQ(store.GetInt("SoundEnable"), 1);
  EXPECT_EQ(u.BestScore.Value(), 0);
  // The fallback -9 differs from the default 0, so a key dropped instead of rewritten would show.
  EXPECT_EQ(store.GetInt("BestScore", -9), 0);
  EXPECT_EQ(u.SkinRewardToPlayed.Value(), -1);
  EXPECT_EQ(store.GetInt("SkinRewardToPlayed"), -1);
  EXPECT_EQ(u.Name.Value(), "");
  EXPECT_EQ(store.GetString("UserName", "<none>"), "");
}

TEST_F(UserTest, LevelNumWritesThroughAndInitRereadsIt) {
  User& u = Singleton<User>::Create();
  u.SetLevelNum(7);
  EXPECT_EQ(store.GetInt("LevelNum"), 7);
  store.SetInt("LevelNum", 12);
  // The user answers from its own copy, so the 12 stays unseen until `Init` reads the store again.
  EXPECT_EQ(u.LevelNum(), 7);
  u.Init();
  EXPECT_EQ(u.LevelNum(), 12);
}

TEST_F(UserTest, RegistryCreatesEachModuleOnceAndKeepsIt) {
  Singleton<User>::Destroy();
  EXPECT_EQ(Singleton<User>::Instance(), nullptr);
  User& first = Game::User();
  EXPECT_EQ(Singleton<User>::Instance(), &first);
  store.SetInt("Coins", 5);  // a second construction would load this
  User& second = Game::User();
  EXPECT_EQ(&first, &second);
  EXPECT_EQ(second.Coins.Value(), 0);

  Singleton<User>::Destroy();
  EXPECT_EQ(Singleton<User>::Instance(), nullptr);
  // `Destroy` empties the `Singleton` slot while the registry keeps its own pointer, so the two
  // disagree from here on.
  EXPECT_EQ(&Game::User(), &first);
  EXPECT_EQ(Singleton<User>::Instance(), nullptr);  // the registry does not re-create it

  User& made = Singleton<User>::Create();
  EXPECT_NE(&made, &first);  // every Create makes a new object
  EXPECT_EQ(&Game::User(), &first);

  EXPECT_EQ(&Game::EventManager(), &Game::EventManager());
  EXPECT_EQ(Game::EventManager().EventCount("EventName.Test"), 1u);
  EXPECT_EQ(&Game::LevelManager(), &Game::LevelManager());
  EXPECT_EQ(&Game::SkinManager(), &Game::SkinManager());
}

}  // namespace
