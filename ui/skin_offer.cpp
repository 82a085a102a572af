/*
 * Decides whether a win brings a skin offer, and which skin it shows. LateUpdate notices a new
 * success screen and calls TryOffer, which checks the level rule, then the video, then picks a
 * skin and opens the screen. The offered id goes into the profile, where the next PickSkin reads
 * it as `pending`.
 */
#include "ui/skin_offer.h"

#include "ads/ads.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "ui/screens/succ_screen.h"
#include "ui/skin_manager.h"
#include "ui/skin_reward.h"
#include "ui/ui_manager.h"

// Example: a skin taken at levelNum 7 blocks the win of level 9 (10 - 7 = 3) but not that of level
// 12 (13 - 7 = 6).
bool SkinOfferRule::IsDue(int wonLevel, int levelNum, int lastSkinRewardLevel) {
  if (wonLevel < kFirstLevel || wonLevel % kEvery != 0) return false;
  return lastSkinRewardLevel <= 0 || levelNum - lastSkinRewardLevel >= kRestAfterSkin;
}

std::optional<int> SkinOfferRule::PickSkin(const SkinManager& skins, int pending, int current) {
  // A negative `pending` means no offer is waiting. An id that has left the catalogue falls
  // through to a fresh draw.
  if (pending >= 0 && pending != current) {
    std::optional<SkinInfo> s = skins.GetSkinInfo(pending);
    if (s && s->CanVideoGot && !s->IsUnlock) return pending;
  }
  if (!skins.HasVideoRewardSkin()) return std::nullopt;
  std::optional<SkinInfo> pick = skins.GetRandVideoRewardSkin();
  if (!pick) return std::nullopt;
  if (pick->SkinId != current) return pick->SkinId;
  // The draw landed on the skin in use: the next video skin after it in catalogue order
  // (wrapping round) is offered instead; none when the current one is the only one.
  const std::vector<SkinInfo>& list = skins.SkinList;
  size_t at = 0;
  while (at < list.size() && list[at].SkinId != current) ++at;
  // With the current skin at index 2 of 4, the order is 3, 0, 1, 2; the last step is the current
  // skin itself, which the id test rejects.
  for (size_t k = 1; k <= list.size(); ++k) {
    const SkinInfo& s = list[(at + k) % list.size()];
    if (s.CanVideoGot && !s.IsUnlock && s.SkinId != current) return s.SkinId;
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
  // Stored only once the screen is open, so a failed opening leaves no new pending offer.
  user.SkinRewardToPlayed.SetValue(*skin);
  return true;
}

void SkinRewardOffer::LateUpdate() {
  SuccScreen* succ = SuccScreen::Instance;
  if (!succ || succ == seen_.get()) return;
  // Marked before the attempt, so a refused offer is not retried every frame for the same success
  // screen.
  seen_ = succ;
  TryOffer();
}
