/*
 * Loads the profile's values from the preference store and writes the level number through to it.
 */
#include "game/user.h"

#include "engine/prefs/pref_store.h"

void User::Init() {
  Keys.Init();
  Coins.Init();
  SkinRewardToPlayed.Init();
  ChestSkinPassed.Init();
  Name.Init();
  PlayCount.Init();
  IsNoAds.Init();
  LastSkinRewardLevel.Init();
  Score.Init();
  BestScore.Init();
  IsNeedTutorials.Init();
  VibratorEnable.Init();
  SoundEnable.Init();
  // With no stored level, this also saves the default 1.
  SetLevelNum(engine::Prefs::Store().GetInt("LevelNum", 1));
}

void User::SetLevelNum(int value) {
  levelNum = value;
  engine::Prefs::Store().SetInt("LevelNum", value);
}
