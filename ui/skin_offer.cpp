#include "ui/skin_offer.h"

#include "ads/ads.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_manager.h"
#include "ui/skin_reward.h"
#include "ui/ui_manager.h"

bool SkinOfferRule::IsDue(int wonLevel, int levelNum, int lastSkinRewardLevel) {
  if (wonLevel < kFirstLevel || wonLevel % kEvery != 0) return false;
  return lastSkinRewardLevel <= 0 || levelNum - lastSkinRewardLevel >= kRestAfterSkin;
}

std::optional<int> SkinOfferRule::PickSkin(const SkinManager& skins, int pending, int current) {
  if (pending >= 0 && pending != current) {
    std::optional<SkinInfo> s = skins.GetSkinInfo(pending);
    if (s && s->CanVideoGot && !s->IsUnlock) return pending;
  }
  if (!skins.HasVideoRewardSkin()) return std::nullopt;
  // The random pick may land on the skin in use; a few more draws find another when one
  // is left, and none is offered when the current skin is the only one.
  for (int i = 0; i < kPickTries; ++i) {
    std::optional<SkinInfo> s = skins.GetRandVideoRewardSkin();
    if (s && s->SkinId != current) return s->SkinId;
  }
  return std::nullopt;
}

bool SkinRewardOffer::TryOffer() {
  GamePlay* play = GamePlay::Instance;
  UIManager* ui = UIManager::Instance;
  Ads* ads = Ads::Instance;
  if (!play || !ui || !ads) return false;
  ::User& user = GGame::Game::User();
  if (!SkinOfferRule::IsDue(play->CurrentLevel(), user.LevelNum(),
                            user.LastSkinRewardLevel.Value()))
    return false;
  if (!ads->IsRewardedVideoReady(AdPlacement::SkinReward)) return false;
  SkinManager& skins = GGame::Game::SkinManager();
  std::optional<int> skin =
      SkinOfferRule::PickSkin(skins, user.SkinRewardToPlayed.Value(), skins.CurrentSkinId.Value());
  if (!skin) return false;
  SkinReward* screen = ui->ShowSkinReward();
  if (!screen) return false;
  screen->Setup(*skin);
  user.SkinRewardToPlayed.SetValue(*skin);
  return true;
}

void SkinRewardOffer::LateUpdate() {
  SuccScreen* succ = SuccScreen::Instance;
  if (!succ || succ == seen_.get()) return;
  seen_ = succ;
  TryOffer();
}
