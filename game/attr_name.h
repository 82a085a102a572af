/*
 * Gathers the text keys under which preferences are stored, so that code naming a key shares one
 * spelling and a mistyped name fails to compile. The texts are all different, and a new one must
 * be too, or two settings would share one entry. Changing a text makes values saved under the old
 * one unreachable by the new key.
 */
#pragma once

namespace GGame {

// Preference key names; each constant's text is its own name.
struct AttrName {
  // HighScore, HighVersusScore, BestScore and Score are four separate keys; a value stored under
  // one is not seen through another.
  static constexpr const char* HighScore = "HighScore";
  static constexpr const char* HighVersusScore = "HighVersusScore";
  static constexpr const char* UserName = "UserName";
  static constexpr const char* VideoCoinChance = "VideoCoinChance";
  static constexpr const char* NoAds = "NoAds";
  static constexpr const char* LastCollectTime = "LastCollectTime";
  static constexpr const char* LastVideoUpdateTime = "LastVideoUpdateTime";
  static constexpr const char* PlayCount = "PlayCount";
  // Distinct from the SpeedLevel, PowerLevel, CoinsLevel and OfflineLevel keys below.
  static constexpr const char* LevelNum = "LevelNum";
  static constexpr const char* Keys = "Keys";
  static constexpr const char* Coins = "Coins";
  static constexpr const char* CurrentSkinId = "CurrentSkinId";
  static constexpr const char* UnlockedSkin = "UnlockedSkin";
  static constexpr const char* VibratorEnable = "VibratorEnable";
  static constexpr const char* SoundEnable = "SoundEnable";
  static constexpr const char* SkinRewardToPlayed = "SkinRewardToPlayed";
  static constexpr const char* ChestSkinPassed = "ChestSkinPassed";
  static constexpr const char* IsNeedTutorials = "IsNeedTutorials";
  static constexpr const char* BestScore = "BestScore";
  static constexpr const char* Score = "Score";
  static constexpr const char* LastSkinRewardLevel = "LastSkinRewardLevel";
  static constexpr const char* SpeedLevel = "SpeedLevel";
  static constexpr const char* PowerLevel = "PowerLevel";
  static constexpr const char* CoinsLevel = "CoinsLevel";
  static constexpr const char* OfflineLevel = "OfflineLevel";
};

}  // namespace GGame
