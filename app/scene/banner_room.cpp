#include "app/scene/banner_room.h"

#include <algorithm>

#include "ads/sdk/ad_simulator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/game_play.h"

void BannerRoom::LateUpdate() {
  auto* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  // A rope's drag moves by the finger's steps on the ground: reframed under a held knob, the
  // next step would carry the knob by the board's own shift. The new framing waits for it.
  if (GamePlay* play = GamePlay::Instance; play && play->CurrentRope()) return;
  const int screen = world().device().screenHeight;
  const float band = sdk::AdSimulator::Get().bannerHeightPixels();
  // Half the screen at most: a strip taller than that is no banner to make room for.
  cam->bottomInset = screen > 0 ? std::clamp(band / static_cast<float>(screen), 0.0f, 0.5f) : 0;
}
