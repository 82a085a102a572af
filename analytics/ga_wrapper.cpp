/*
 * Turns game actions into analytics events with fixed names and reads tuning integers from the
 * remote configuration. Awake starts the SDK, registers for configuration updates and then reports
 * the A/B group as a custom dimension. The event methods keep no state: they build strings and
 * hand them through small helpers to the shared GameAnalytics object. Remote values pass through
 * one strict parser, so unusable text falls back to a built-in default. Event strings act as
 * identifiers, so editing one produces a different event.
 */
#include "analytics/ga_wrapper.h"

#include <cctype>
#include <cstdint>

#include "analytics/sdk/game_analytics.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

using sdk::ProgressionStatus;
using sdk::ResourceFlow;

namespace {

sdk::GameAnalytics& Sdk() {
  return sdk::GameAnalytics::Get();
}
std::string N(int v) {
  return std::to_string(v);
}

void Design(const std::string& id) {
  Sdk().AddDesignEvent(id);
}
// Two-part events use this overload and three-part ones the next. Callers pass the level number as
// the last part in both.
void Progress(ProgressionStatus s, const std::string& a, const std::string& b) {
  Sdk().AddProgressionEvent(s, a, b);
}
void Progress(ProgressionStatus s, const std::string& a, const std::string& b,
              const std::string& c) {
  Sdk().AddProgressionEvent(s, a, b, c);
}
void Resource(ResourceFlow f, const std::string& currency, float amount, const std::string& type,
              const std::string& id) {
  Sdk().AddResourceEvent(f, currency, amount, type, id);
}

// std::isspace is undefined for negative values, which a plain char can hold for non-ASCII bytes,
// hence the cast.
bool IsBlank(char c) {
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

// Writes `out` only on success. " -42 " gives -42, while "", "-", "4 2" and "12a" are refused.
bool ParseRemoteInt(const std::string& text, int& out) {
  size_t b = 0, e = text.size();
  while (b < e && IsBlank(text[b])) ++b;
  while (e > b && IsBlank(text[e - 1])) --e;
  if (b == e) return false;
  bool negative = false;
  if (text[b] == '+' || text[b] == '-') {
    negative = text[b] == '-';
    ++b;
  }
  if (b == e) return false;
  int64_t v = 0;
  for (size_t i = b; i < e; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    v = v * 10 + (text[i] - '0');
    // Lets 2147483648 through because the sign is applied later and "-2147483648" is valid.
    // Checking after each digit also keeps v far below the 64-bit limit, however long the text is.
    if (v > int64_t{INT32_MAX} + 1) return false;
  }
  if (negative) v = -v;
  // Refuses 2147483648 when it had no minus sign.
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

// The default also goes to the SDK as text, so if the SDK hands it back for an absent key, it
// parses to the same number.
int GAWrapper::GetRemoteInt(const std::string& key, int defaultValue) {
  sdk::GameAnalytics& ga = Sdk();
  if (!ga.IsRemoteConfigsReady()) return defaultValue;
  int v = 0;
  return ParseRemoteInt(ga.GetRemoteConfigsValueAsString(key, N(defaultValue)), v) ? v
                                                                                   : defaultValue;
}

// Nonzero values, negative ones included, mean true; until the settings are ready the default of 0
// gives false.
bool GAWrapper::ShowAd() {
  return GetRemoteInt("show_ad", 0) != 0;
}
int GAWrapper::InterstitialRuler() {
  return GetRemoteInt("in_ruler", 1);
}
// A remote "5" gives 5; "5.0" or "abc" does not parse and gives 3.
int GAWrapper::InterstitialStartLevel() {
  return GetRemoteInt("in_startlv", 3);
}
int GAWrapper::InterstitialInterval() {
  return GetRemoteInt("in_interval", 25);
}
int GAWrapper::InterstitialLevel() {
  return GetRemoteInt("in_played", 1);
}
int GAWrapper::InterstitialOrderRuler() {
  return GetRemoteInt("in_order", 0);
}

void GAWrapper::Awake() {
  Instance = this;
  world().KeepAcrossScenes(gameObject());
  Sdk().Initialize();
  // The id is kept so that OnDestroy can remove this handler again.
  remoteHandler_ = Sdk().OnRemoteConfigsUpdated(&GAWrapper::onCommandCenterUpdate);
  // Called once directly so that the log shows at start whether the settings are ready, without
  // waiting for an update.
  onCommandCenterUpdate();
  InitABTest();
}

// Find can return null when the world has no GameAnalytics, and then there is no handler to
// remove.
void GAWrapper::OnDestroy() {
  if (auto* ga = world().Find<sdk::GameAnalytics>()) ga->RemoveRemoteConfigsHandler(remoteHandler_);
}

// Only logs. The getters ask the SDK on each call, so an update leaves no stored copy here to
// refresh.
void GAWrapper::onCommandCenterUpdate() {
  engine::Log::Info("onCommandCenterUpdate");
  if (!Sdk().IsRemoteConfigsReady()) engine::Log::Info("IsCommandCenterReady false");
}

// The flag must be loaded by Init before it is read for the dimension. The member ABTest hides the
// class of the same name, hence `::ABTest`.
void GAWrapper::InitABTest() {
  ABTest = std::make_unique<::ABTest>();
  ABTest->Init();
  Sdk().SetCustomDimension01(ABTest->UseALevel.Value() ? "level-a" : "level-b");
}

// Design events.
void GAWrapper::DE_Enter() {
  Design("homepage:enter");
}
void GAWrapper::DE_Sound() {
  Design("homepage:set:sound");
}
void GAWrapper::DE_Vibrate() {
  Design("homepage:set:vibrate");
}
void GAWrapper::DE_ShopRandom() {
  Design("homepage:shop:random");
}
// Skin 7 is sent as "homepage:shop:skin_7".
void GAWrapper::DE_ShopSelect(int id) {
  Design("homepage:shop:skin_" + N(id));
}
void GAWrapper::DE_PushEnter() {
  Design("push:enter");
}
// Level 12 with a `dead` of 3 is sent as "homePage:gamePage:repeat:repeat_12:3".
void GAWrapper::HomePageGamePageLevelRepeatDead(int level, int dead) {
  Design("homePage:gamePage:repeat:repeat_" + N(level) + ":" + N(dead));
}
void GAWrapper::OnUserEnterMainPageClickButtonDesignEvent() {
  Design("homePage: enter");
}

// Progression events.
void GAWrapper::OnProgressionStart(int levelNumber) {
  Progress(ProgressionStatus::Start, "game", "level", N(levelNumber));
}
void GAWrapper::OnProgressionComplete(int levelNumber) {
  Progress(ProgressionStatus::Complete, "game", "level", N(levelNumber));
}
void GAWrapper::OnProgressionFailScore(int levelNumber) {
  Progress(ProgressionStatus::Fail, "game", "level", N(levelNumber));
}
void GAWrapper::OnProgressionClickNextLevel(int levelNumber) {
  engine::Log::Info("next level:" + N(levelNumber));
  Progress(ProgressionStatus::Complete, "resultPage", "next level", N(levelNumber));
}
void GAWrapper::PE_ResetClick(int level) {
  Progress(ProgressionStatus::Complete, "continuePage", "replay", N(level));
}
// The count comes before the level: level 5 with count 2 sends "continuePage2", "2", "5".
void GAWrapper::PE_ResetClickCount(int level, int count) {
  Progress(ProgressionStatus::Complete, "continuePage2", N(count), N(level));
}
void GAWrapper::PE_SkinRewardClick(bool b, int level) {
  Progress(ProgressionStatus::Complete, "Skin_get", b ? "use" : "no", N(level));
}
void GAWrapper::PE_SKinRewardGet(int level) {
  Progress(ProgressionStatus::Complete, "SkinGet_page", N(level));
}
// Shares the Fail status and "continuePage" with PE_CoinReive; the second part tells them apart,
// "gold" or "no" here and "life_get" there.
void GAWrapper::PE_CoinReviveClick(bool b, int level) {
  Progress(ProgressionStatus::Fail, "continuePage", b ? "gold" : "no", N(level));
}
void GAWrapper::PE_VideoReviveClick(bool b, int level) {
  Progress(ProgressionStatus::Fail, "Continue_get", b ? "video" : "no", N(level));
}
void GAWrapper::PE_VideoRevive(int level) {
  Progress(ProgressionStatus::Fail, "ContinueGet_page", "life_video", N(level));
}
void GAWrapper::PE_SuccessPageInterstitialOnClickNext(int level) {
  Progress(ProgressionStatus::Complete, "ReplayPage", "carry", N(level));
}
void GAWrapper::PE_FailPageInterstitialOnClickRestart(int level) {
  Progress(ProgressionStatus::Fail, "ReplayPage2", "replay", N(level));
}
// Shares "resultPage" and the Complete status with OnProgressionClickNextLevel, so the middle part
// has to stay distinct from "next level".
void GAWrapper::PE_DoubleCoinClick(bool b, int level) {
  Progress(ProgressionStatus::Complete, "resultPage", b ? "rewardVideo" : "no", N(level));
}
void GAWrapper::PE_TreasureClick(bool b, int level) {
  Progress(ProgressionStatus::Complete, "treasurePage", b ? "video" : "no", N(level));
}
void GAWrapper::PE_DoubleCoinGet(int level) {
  Progress(ProgressionStatus::Complete, "rewardVideo_page", N(level));
}
void GAWrapper::PE_TreasureGet(int level) {
  Progress(ProgressionStatus::Complete, "treasureGet_page", N(level));
}
void GAWrapper::PE_CoinReive(int level) {
  Progress(ProgressionStatus::Fail, "continuePage", "life_get", N(level));
}
// Paired with PE_Skip under "skip_get": "click" here, "videoAd" there.
void GAWrapper::PE_SkipClick(int level) {
  Progress(ProgressionStatus::Complete, "skip_get", "click", N(level));
}
void GAWrapper::PE_Skip(int level) {
  Progress(ProgressionStatus::Complete, "skip_get", "videoAd", N(level));
}
void GAWrapper::PE_ReviveTimeClick(bool b, int level) {
  Progress(ProgressionStatus::Fail, "timePage", b ? "timevideo" : "no", N(level));
}
void GAWrapper::PE_ReviveTime(int level) {
  Progress(ProgressionStatus::Fail, "timevideo_Page", "time_video", N(level));
}
void GAWrapper::PE_ChallengeFail(int level, bool isTimeout) {
  Progress(ProgressionStatus::Fail, "continuePage3", isTimeout ? "time" : "bomb", N(level));
}

// Resource events.
void GAWrapper::RE_VideRevive() {
  Resource(ResourceFlow::Source, "life", 1, "Continue", "videoAd");
}
void GAWrapper::RE_VideoSkin() {
  Resource(ResourceFlow::Source, "skin", 1, "Skin_get", "videoAd");
}
void GAWrapper::RE_TimeRevive() {
  Resource(ResourceFlow::Source, "time", 5, "continue", "videoAd");
}
// The one event here that records spending. Skin 4 at a cost of 300 sends a "gold" sink of 300
// with the item "skin_4". The float holds whole costs exactly up to 16777216.
void GAWrapper::RE_ShopBuySkin(int skinid, int cost) {
  Resource(ResourceFlow::Sink, "gold", static_cast<float>(cost), "skin", "skin_" + N(skinid));
}
void GAWrapper::RE_VideoDoubleCoin() {
  Resource(ResourceFlow::Source, "chance", 1, "bonus_coins", "videoAd");
}
void GAWrapper::RE_VideoTwoKey() {
  Resource(ResourceFlow::Source, "key", 2, "key_get", "videoAd");
}
void GAWrapper::RE_ShopVideoSkin() {
  Resource(ResourceFlow::Source, "skin", 1, "skin_get", "ramdom_video");
}
// Records the life gained, with "gold" as the item id; no gold sink is sent from here.
void GAWrapper::RE_CoinRevive() {
  Resource(ResourceFlow::Source, "life", 1, "continue", "gold");
}
void GAWrapper::RE_VideoSkip() {
  Resource(ResourceFlow::Source, "skip", 1, "skip_get", "videoAd");
}

void GAWrapper::NewBusinessEvent(std::string, int, std::string, std::string, std::string,
                                 std::string, std::string) {}
void GAWrapper::NewBusinessEvent(std::string, int, std::string, std::string, std::string,
                                 std::string) {}
