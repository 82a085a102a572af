#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/core/object.h"

class SkinManager;
class SuccScreen;

// When a won level brings the skin reward screen (docs/skins.md, "Offers"): after every
// third level from level 6, unless a skin was taken within the last six levels, while a
// video skin other than the current one is left and a rewarded video is ready.
struct SkinOfferRule {
  static constexpr int kFirstLevel = 6;
  static constexpr int kEvery = 3;
  static constexpr int kRestAfterSkin = 6;

  // wonLevel: the level just won; levelNum: the stored level number (already raised);
  // lastSkinRewardLevel: the stored level number when the last skin was taken (0: never).
  static bool IsDue(int wonLevel, int levelNum, int lastSkinRewardLevel);
  // The skin to offer: the unanswered earlier offer `pending` when it is still a video skin
  // other than `current`; else a random video skin (the catalogue's pick), stepping on to
  // the next one in catalogue order when the draw is `current`; else none.
  static std::optional<int> PickSkin(const SkinManager& skins, int pending, int current);
};

// Sits in the scene next to the screen manager. When a success screen appears and the rule
// says so, it opens the skin reward screen over it with the picked skin, and remembers the
// offer in the profile's SkinRewardToPlayed until the screen is answered.
class SkinRewardOffer : public engine::Component {
 public:
  // Opens the offer now if the rule allows; false when it does not.
  bool TryOffer();

 protected:
  void LateUpdate() override;

 private:
  engine::Ptr<SuccScreen> seen_;
};
