/*
 * Gives senders and receivers of events one shared spelling for each name. EventManager keys its
 * maps by std::string, so a constant is matched by its text and not by its address, and changing a
 * text here separates it from anything filed under the old literal. The constants say nothing
 * about arguments: sender and receivers must agree on the type, because a mismatch ends as a
 * logged InvalidCastError.
 */
#pragma once

namespace GGame {

// The game's event names; each constant's text is its own name.
struct EventName {
  // An ordinary key like the others; EventManager gives it no special treatment, so sending it
  // runs whatever is filed under "None".
  static constexpr const char* None = "None";
  static constexpr const char* Test = "Test";
  static constexpr const char* CurrentScoreChanged = "CurrentScoreChanged";
  static constexpr const char* BestScoreChanged = "BestScoreChanged";
  static constexpr const char* CoinChanged = "CoinChanged";
  static constexpr const char* GoldChanged = "GoldChanged";
  static constexpr const char* ItemSelectChanged = "ItemSelectChanged";
  static constexpr const char* PurchaseOk = "PurchaseOk";
  static constexpr const char* RemoveAds = "RemoveAds";
  static constexpr const char* Relive = "Relive";
  static constexpr const char* PauseGame = "PauseGame";
  static constexpr const char* StaminaChanged = "StaminaChanged";
  static constexpr const char* KeyChanged = "KeyChanged";
  static constexpr const char* LevelItemClicked = "LevelItemClicked";
  static constexpr const char* ChallengeBuyBall = "ChallengeBuyBall";
  static constexpr const char* GotoMainMenuScreen = "GotoMainMenuScreen";
  static constexpr const char* GotoShop = "GotoShop";
  static constexpr const char* Rate = "Rate";
  static constexpr const char* ShowRank = "ShowRank";
  static constexpr const char* StartGameSolo = "StartGameSolo";
  static constexpr const char* StartGameVersus = "StartGameVersus";
  static constexpr const char* GameStarted = "GameStarted";
  static constexpr const char* GameOver = "GameOver";
  static constexpr const char* UpdateBallPos = "UpdateBallPos";
  // A separate key from RemoveAds: a listener filed under one is not called for the other.
  static constexpr const char* NoAds = "NoAds";
  static constexpr const char* GameModeChanged = "GameModeChanged";
  static constexpr const char* OneHeroDeadOrMiss = "OneHeroDeadOrMiss";
  static constexpr const char* OnKillNumChanged = "OnKillNumChanged";
  static constexpr const char* OnPlayerKillOthers = "OnPlayerKillOthers";
  static constexpr const char* OnStageLoaded = "OnStageLoaded";
  static constexpr const char* OnDoubleRewardGet = "OnDoubleRewardGet";
  static constexpr const char* UsernameChanged = "UsernameChanged";
  static constexpr const char* OnSkinChanged = "OnSkinChanged";
  static constexpr const char* OnCubeColorChanged = "OnCubeColorChanged";
  static constexpr const char* HitBound = "HitBound";
};

}  // namespace GGame
