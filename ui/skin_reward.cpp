/*
 * Carries the skin popup from a click to the next level. OnClickUse requests a video, and its
 * callback reaches OnUseResult, which grants the skin, closes without it or shows the network
 * notice. Each path that closes first sets SkinRewardToPlayed to -1, so an answered offer is not
 * taken up again as pending.
 */
#include "ui/skin_reward.h"

#include <cstdio>

#include "ads/ads.h"
#include "analytics/ga_wrapper.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite.h"
#include "engine/resources/resources.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "ui/skin_manager.h"

namespace {
int PlayedLevel() {
  GamePlay* g = GamePlay::Instance;
  return g ? g->CurrentLevel() : 0;
}
}  // namespace

std::string SkinReward::PicturePath(int skinId) {
  char buf[48];
  // Two digits is a minimum: 7 gives Skin07 and 123 gives Skin123. The longest int needs 34 bytes
  // with the terminator, so the buffer cannot cut a path short.
  std::snprintf(buf, sizeof buf, "Skin/PeopleSkinUI/Skin%02d", skinId);
  return buf;
}

void SkinReward::Start() {
  if (engine::Text* t = LevelText) t->text = "Level " + std::to_string(PlayedLevel()) + " Passed!";
  if (engine::GameObject* b = BtnCancel) b->SetActive(false);
  StartRoutine(ShowCancelBtn());
}

engine::Routine SkinReward::ShowCancelBtn() {
  co_await engine::WaitSeconds{2.0f};
  if (engine::GameObject* b = BtnCancel) b->SetActive(true);
}

void SkinReward::Setup(int skinId) {
  m_skinId = skinId;
  if (engine::Image* i = Icon)
    i->sprite = engine::Resources::Load<engine::Sprite>(PicturePath(skinId));
}

void SkinReward::OnClickUse() {
  // Taken at the click, so the callback records the level the video was requested on even if play
  // has moved on by then.
  const int level = PlayedLevel();
  if (GAWrapper* ga = GAWrapper::Instance) ga->PE_SkinRewardClick(true, level);
  Ads* ads = Ads::Instance;
  // Having no ads object is handled like a failed request: the notice appears and the offer stays
  // pending.
  if (!ads) {
    OnUseResult(false, false);
    return;
  }
  // The video may end after the screen is gone (the popups were cleared meanwhile): the
  // level is still recorded, the rest needs the screen.
  engine::Ptr<SkinReward> self = this;
  ads->ShowRewardedVideo(
      [self, level](bool isReqSucc, bool isRewarded) {
        // Written for every outcome, including a failed request or a video without a reward.
        if (Ads* a = Ads::Instance) a->LastRewardVideoLevel = level;
        if (SkinReward* s = self) s->OnUseResult(isReqSucc, isRewarded);
      },
      AdPlacement::SkinReward);
}

void SkinReward::OnUseResult(bool isReqSucc, bool isRewarded) {
  if (isReqSucc && isRewarded)
    StartRoutine(DoUseDelay());
  else if (isReqSucc)
    StartRoutine(DoUseFailDelay());
  else if (engine::GameObject* n = NetworkFail)
    n->SetActive(true);
}

engine::Routine SkinReward::DoUseDelay() {
  co_await engine::WaitRealSeconds{0.2f};
  ::User& user = GGame::Game::User();
  user.SkinRewardToPlayed.SetValue(-1);
  GGame::Game::SkinManager().CurrentSkinId.SetValue(m_skinId);
  // The stored level number is saved, not the played level, because SkinOfferRule::IsDue subtracts
  // it from that same counter.
  user.LastSkinRewardLevel.SetValue(user.LevelNum());
  if (GAWrapper* ga = GAWrapper::Instance) {
    ga->RE_VideoSkin();
    ga->PE_SKinRewardGet(PlayedLevel());
  }
  // Must come last: Close starts the next level, and PlayedLevel above has to report the one just
  // won.
  Close();
}

engine::Routine SkinReward::DoUseFailDelay() {
  co_await engine::WaitRealSeconds{0.1f};
  GGame::Game::User().SkinRewardToPlayed.SetValue(-1);
  Close();
}

void SkinReward::OnClickCancel() {
  GGame::Game::User().SkinRewardToPlayed.SetValue(-1);
  if (GAWrapper* ga = GAWrapper::Instance) ga->PE_SkinRewardClick(false, PlayedLevel());
  Close();
}

void SkinReward::Close() {
  world().Destroy(gameObject());
  if (GamePlay* g = GamePlay::Instance) g->NextLevel();
}
