/*
 * Hands each pointer event unchanged to the current GamePlay; while there is none, the event is
 * dropped, not queued.
 */
#include "ui/touch_pad.h"

#include "game/game_play.h"

void TouchPad::OnPointerDown(const engine::PointerEventData& e) {
  if (GamePlay* g = GamePlay::Instance) g->OnPointerDown(e);
}
void TouchPad::OnPointerUp(const engine::PointerEventData& e) {
  if (GamePlay* g = GamePlay::Instance) g->OnPointerUp(e);
}
void TouchPad::OnDrag(const engine::PointerEventData& e) {
  if (GamePlay* g = GamePlay::Instance) g->OnDrag(e);
}
