#pragma once
#include <limits>

#include "framework/attr_value.h"
#include "game/singleton.h"

// The player profile: the persisted values that make up the saved state, plus the level
// number. Reached as GGame::Game::User(); built only by Singleton<User>.
//
// Stored values are used as they are: a key holding a value of another kind (a text under
// an int key, say) counts as absent, so the default is used and written over it; ints are
// not range-checked (a "LevelNum" of 0 or less is passed on, the level catalogue clamps it).
// The level after `level` (a win, a skip); the top level stays the top level instead of
// wrapping round to a negative one.
inline int NextLevelNum(int level) {
  return level < std::numeric_limits<int>::max() ? level + 1 : level;
}

class User {
 public:
  GGame::IntAttrValue Keys{"Keys", 0};
  GGame::IntAttrValue Coins{"Coins", 0};
  GGame::IntAttrValue SkinRewardToPlayed{"SkinRewardToPlayed", -1};
  GGame::IntAttrValue ChestSkinPassed{"ChestSkinPassed", 100};
  GGame::StringAttrValue Name{"UserName", ""};
  GGame::IntAttrValue PlayCount{"PlayCount", 0};
  GGame::BoolAttrValue IsNoAds{"NoAds", false};
  GGame::BoolAttrValue IsNeedTutorials{"IsNeedTutorials", true};
  GGame::BoolAttrValue VibratorEnable{"VibratorEnable", true};
  GGame::BoolAttrValue SoundEnable{"SoundEnable", false};
  GGame::IntAttrValue Score{"Score", 0};
  GGame::IntAttrValue BestScore{"BestScore", 0};
  GGame::IntAttrValue LastSkinRewardLevel{"LastSkinRewardLevel", 0};

  // Loads every value from the store (writing back defaults for missing keys).
  void Init();

  // The 1-based level the player is on; writing stores the int "LevelNum" at once.
  int LevelNum() const { return levelNum; }
  void SetLevelNum(int value);

 private:
  friend class GGame::Singleton<User>;
  User() { Init(); }
  int levelNum = 0;
};
