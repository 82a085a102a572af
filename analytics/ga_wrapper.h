#pragma once
#include <memory>
#include <string>

#include "analytics/ab_test.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// The game's gateway to the analytics service: one operation per event, the remote integer
// settings and the A/B flag. Lives once, across scenes.
class GAWrapper : public engine::Component {
 public:
  static inline engine::Ptr<GAWrapper> Instance;

  std::unique_ptr<::ABTest> ABTest;

  // Remote settings, read from the service afresh on every call.
  static bool ShowAd();
  static int InterstitialRuler();
  static int InterstitialStartLevel();
  static int InterstitialInterval();
  static int InterstitialLevel();
  static int InterstitialOrderRuler();

  // Design events.
  void DE_Enter();
  void DE_Sound();
  void DE_Vibrate();
  void DE_ShopRandom();
  void DE_ShopSelect(int id);
  void DE_PushEnter();
  void HomePageGamePageLevelRepeatDead(int level, int dead);
  void OnUserEnterMainPageClickButtonDesignEvent();

  // Progression events.
  void OnProgressionStart(int levelNumber);
  void OnProgressionComplete(int levelNumber);
  void OnProgressionFailScore(int levelNumber);
  void OnProgressionClickNextLevel(int levelNumber);
  void PE_ResetClick(int level);
  void PE_ResetClickCount(int level, int count);
  void PE_SkinRewardClick(bool b, int level);
  void PE_SKinRewardGet(int level);
  void PE_CoinReviveClick(bool b, int level);
  void PE_VideoReviveClick(bool b, int level);
  void PE_VideoRevive(int level);
  void PE_SuccessPageInterstitialOnClickNext(int level);
  void PE_FailPageInterstitialOnClickRestart(int level);
  void PE_DoubleCoinClick(bool b, int level);
  void PE_TreasureClick(bool b, int level);
  void PE_DoubleCoinGet(int level);
  void PE_TreasureGet(int level);
  void PE_CoinReive(int level);
  void PE_SkipClick(int level);
  void PE_Skip(int level);
  void PE_ReviveTimeClick(bool b, int level);
  void PE_ReviveTime(int level);
  void PE_ChallengeFail(int level, bool isTimeout);

  // Resource events.
  void RE_VideRevive();
  void RE_VideoSkin();
  void RE_TimeRevive();
  void RE_ShopBuySkin(int skinid, int cost);
  void RE_VideoDoubleCoin();
  void RE_VideoTwoKey();
  void RE_ShopVideoSkin();
  void RE_CoinRevive();
  void RE_VideoSkip();

  // Business events: accepted and not sent.
  void NewBusinessEvent(std::string currency, int amount, std::string itemType,
                        std::string productId, std::string cardType, std::string receipt,
                        std::string signature);
  void NewBusinessEvent(std::string currency, int amount, std::string itemType,
                        std::string productId, std::string cardType, std::string receipt);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The value of `key`, or `defaultValue` when the settings are not ready, the key is
  // absent, or the text is not a 32-bit decimal integer.
  static int GetRemoteInt(const std::string& key, int defaultValue);
  static void onCommandCenterUpdate();
  void InitABTest();
  int remoteHandler_ = 0;
};

// Reads a whole 32-bit signed decimal integer: blanks around it and one leading sign allowed.
bool ParseRemoteInt(const std::string& text, int& out);
