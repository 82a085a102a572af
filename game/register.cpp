/*
 * Installs the callbacks through which the rope, effects and ads code reach the game without
 * including its classes.
 */
#include "game/register.h"

#include "ads/game_seam.h"
#include "fx/game_seam.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "rope/game_seam.h"

void RegisterGame() {
  // Every source reads GamePlay::Instance when asked, so it holds across worlds and scenes.
  rope_seam::SetInvalidColorsSource([] {
    // With no live GamePlay the seam's own default colours are returned.
    rope_seam::InvalidColors c;
    if (GamePlay* g = GamePlay::Instance) {
      c.knob = g->KnobInvaildColor;
      c.rope = g->RopeInvaildColor;
      c.pin = g->PinInvaildColor;
      c.obstacle = g->ObstacleInvaildColor;
    }
    return c;
  });
  rope_seam::SetStageSource([]() -> Stage* {
    GamePlay* g = GamePlay::Instance;
    return g ? g->Stage.get() : nullptr;
  });
  rope_seam::SetLevelWonHandler([] {
    // GameSuccess ignores calls once the result state is reached, so a repeated win report does
    // not advance the level twice.
    if (GamePlay* g = GamePlay::Instance) g->GameSuccess();
  });
  // Goes through the registry, not GamePlay, so the first query may create the user module.
  fx_seam::SetVibratorEnableSource([] { return GGame::Game::User().VibratorEnable.Value(); });
  ads_seam::SetCurrentLevelSource([] {
    GamePlay* g = GamePlay::Instance;
    // Level 0 stands for no live GamePlay.
    return g ? g->CurrentLevel() : 0;
  });
}
