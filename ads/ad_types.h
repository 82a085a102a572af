#pragma once
#include <functional>

enum class AdType : int { Banner = 0, Interstitial = 1, RewardedVideo = 2 };
// The purpose of a rewarded video; each network maps it to a unit of its own.
enum class AdPlacement : int { ReviveReward = 0, SkinReward = 1, SkipReward = 2 };
enum class Advertiser : int { AdMob = 0, UnityAd = 1, FBAd = 2 };

// The outcome of an ad request: whether a network took it, and whether a rewarded video
// earned its reward.
using AdCallback = std::function<void(bool isReqSucc, bool isRewarded)>;
