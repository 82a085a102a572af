#include "app/scene/board_room.h"

#include <algorithm>

#include "ads/sdk/ad_simulator.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/gfx/mesh_filter.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/game_play.h"
#include "rope/piece_looks.h"
#include "rope/stage.h"
#include "rope/stage_notes.h"

float BoardRoom::TopInsetFor(engine::Camera& cam, engine::Vec3 rimLeft, engine::Vec3 rimRight,
                             float bandPixels) {
  const float screen = static_cast<float>(cam.world().device().screenHeight);
  if (screen <= 0 || bandPixels <= 0) return 0;
  const float limit = screen - bandPixels;
  auto clears = [&](float inset) {
    cam.topInset = inset;
    return std::max(cam.WorldToScreenPoint(rimLeft).y, cam.WorldToScreenPoint(rimRight).y) <= limit;
  };
  // The rim comes down as the inset grows (the view shrinks toward the bottom band and, on a
  // tall screen, stops widening), so the least inset that clears is found by halving.
  const float most = std::max(0.0f, 0.9f - std::clamp(cam.bottomInset, 0.0f, 0.9f));
  const float saved = cam.topInset;
  float found = 0;
  if (!clears(0)) {
    float lo = 0, hi = most;
    if (!clears(hi)) {
      found = hi;
    } else {
      for (int i = 0; i < 24; ++i) {
        const float mid = (lo + hi) / 2;
        (clears(mid) ? hi : lo) = mid;
      }
      found = hi;
    }
  }
  cam.topInset = saved;
  return found;
}

bool BoardRoom::RimTop(engine::Vec3* left, engine::Vec3* right) {
  GamePlay* play = GamePlay::Instance;
  ::Stage* stage = play ? play->Stage.get() : nullptr;
  if (stage != rimOf_.get() || !rimOf_) {
    rimOf_ = stage;
    hasRim_ = false;
    engine::Transform* ground = stage ? stage->transform()->Find("Ground") : nullptr;
    auto* filter = ground ? ground->GetComponent<engine::MeshFilter>() : nullptr;
    if (filter && filter->sharedMesh && !filter->sharedMesh->vertices.empty()) {
      // The plate's top edge, out to the rim's outer side and up to its top.
      float x0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
      for (const engine::Vec3& v : filter->sharedMesh->vertices) {
        const engine::Vec3 w = ground->TransformPoint(v);
        x0 = std::min(x0, w.x);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
      }
      const float out = board::kRimOutside, up = board::kRimHeight;
      rimLeft_ = {x0 - out, y1 + out, up};
      rimRight_ = {x1 + out, y1 + out, up};
      hasRim_ = true;
    }
  }
  *left = rimLeft_;
  *right = rimRight_;
  return hasRim_;
}

float BoardRoom::TopBand(bool hint) const {
  const float screen = static_cast<float>(world().device().screenHeight);
  float lowest = screen;
  float scale = 0;
  auto take = [&](engine::RectTransform* r) {
    if (!r) return;
    lowest = std::min(lowest, r->WorldRect().y);
    if (const engine::Canvas* c = r->rootCanvas()) scale = c->scaleFactor();
  };
  for (const auto& p : TopPieces) take(p);
  if (hint) take(HintCard);
  return lowest < screen ? screen - lowest + Gap * scale : 0;
}

void BoardRoom::LateUpdate() {
  auto* cam = GetComponent<engine::Camera>();
  if (!cam) return;
  // A rope's drag moves by the finger's steps on the ground: reframed under a held knob, the
  // next step would carry the knob by the board's own shift. The new framing waits for it.
  GamePlay* play = GamePlay::Instance;
  if (play && play->CurrentRope()) return;
  const int screen = world().device().screenHeight;
  const float band = sdk::AdSimulator::Get().bannerHeightPixels();
  // Half the screen at most: a strip taller than that is no banner to make room for.
  cam->bottomInset = screen > 0 ? std::clamp(band / static_cast<float>(screen), 0.0f, 0.5f) : 0;
  engine::Vec3 left, right;
  if (!RimTop(&left, &right)) {
    cam->topInset = 0;
    return;
  }
  const StageNotes* notes = rimOf_ ? rimOf_->GetComponent<StageNotes>() : nullptr;
  const bool hint = notes && !notes->Hint.empty();
  const Inputs in{world().device().screenWidth,
                  screen,
                  cam->bottomInset,
                  TopBand(hint),
                  cam->fieldOfView,
                  cam->transform()->position(),
                  left,
                  right};
  if (!(in == last_)) {
    last_ = in;
    topInset_ = TopInsetFor(*cam, left, right, in.band);
  }
  cam->topInset = topInset_;
}
