/*
 * Keeps the coin label equal to the player's stored coins and plays or rests the two clips. Start
 * subscribes SetNum to the coin value, and OnDestroy has to undo that because the handler captures
 * `this`.
 */
#include "ui/widgets/coin_ui.h"

#include <string>

#include "engine/ui/clip_player.h"
#include "engine/ui/text.h"
#include "framework/engine_extension.h"
#include "game/game.h"
#include "game/user.h"

namespace {
// Rests on the clip's first frame with the player switched off.
void StopAt0(engine::ClipPlayer* p) {
  if (!p) return;
  p->Stop();
  GGame::EngineExtension::MoveToNormalizedTime(p, 0);
  p->SetEnabled(false);
  p->Stop();
}
}  // namespace

void CoinUI::Start() {
  GGame::IntAttrValue& coins = GGame::Game::User().Coins;
  // Gives the label its first value, before any change arrives.
  SetNum(coins.Value());
  subscription_ = coins.AddChangedHandler([this](int n) { SetNum(n); });
  StopIconAnim();
}

void CoinUI::OnDestroy() {
  // The id is still empty when Start never ran, and then there is nothing to remove.
  if (subscription_) GGame::Game::User().Coins.RemoveChangedHandler(subscription_);
  subscription_ = {};
}

void CoinUI::SetNum(int num) {
  if (engine::Text* t = CoinNum) t->text = std::to_string(num);
}

void CoinUI::PlayIconAnim() {
  if (Icon) GGame::EngineExtension::PlayFromStart(Icon);
}
void CoinUI::StopIconAnim() {
  StopAt0(Icon);
}
void CoinUI::PlayNumAnim() {
  if (Num) GGame::EngineExtension::PlayFromStart(Num);
}
void CoinUI::StopNumAnim() {
  StopAt0(Num);
}
