#include "ui/level_one_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "ui/screens/guide_screen.h"
#include "ui/ui_manager.h"

void LevelOneGuide::LateUpdate() {
  GamePlay* play = GamePlay::Instance;
  UIManager* ui = UIManager::Instance;
  if (!play || !ui || play->GameState != GameState::Gaming || play->CurrentLevel() != 1) return;
  ::Stage* stage = play->Stage;
  // A board without holes has nothing to point at.
  if (!stage || stage->Holes.empty() || stage == guided_.get()) return;
  // The last board's guide goes at the end of the frame that cleared it; opening the new
  // one after that keeps GuideScreen::Instance on the live one.
  if (GuideScreen::Instance) return;
  guided_ = stage;
  ui->ShowGuideScreen();
  // The guide only shows the way: the board keeps the touches, so the first drag works.
  if (GuideScreen* guide = GuideScreen::Instance) guide->SetInControl(false);
}

namespace {
engine::Transform* Find(engine::Transform* parent, const char* name) {
  for (engine::Transform* c : parent->children())
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}
engine::Transform* FingerOf(engine::Transform* root, const char* step) {
  engine::Transform* s = Find(root, step);
  return s ? Find(s, "finger") : nullptr;
}
}  // namespace

void GuideFingers::Start() {
  GamePlay* play = GamePlay::Instance;
  const ::Stage* stage = play ? play->Stage.get() : nullptr;
  const RopeHole* hole = stage && !stage->Holes.empty() ? stage->Holes.front().get() : nullptr;
  if (hole && hole->Rope) knob_ = hole->Rope->transform()->position();
  if (hole && hole->Socket) socket_ = hole->Socket->transform()->position();
  knob_.z = socket_.z = 0.8f;  // above the ropes and pins
  if (engine::Transform* s = Find(transform(), "Step1")) s->SetPosition(knob_);
  if (engine::Transform* s = Find(transform(), "Step2")) s->SetPosition(socket_);
  Place(0);
}

void GuideFingers::Update() {
  clock_ += world().time().deltaTime;
  Place(clock_);
}

void GuideFingers::Place(float t) {
  // The finger's picture has its tip at the lower left; the object sits on its tip.
  const engine::Vec3 tip{lift, -lift, 0};
  if (engine::Transform* f = FingerOf(transform(), "Step1")) {
    const float phase = std::fmod(t, tapSeconds) / tapSeconds;
    const float press = 0.5f - 0.5f * std::cos(phase * 6.2831853f);
    f->SetPosition(knob_ + tip * (1.0f + press));
  }
  if (engine::Transform* f = FingerOf(transform(), "Step2")) {
    const float phase = std::min(1.0f, std::fmod(t, slideSeconds) / (slideSeconds * 0.8f));
    const float ease = phase * phase * (3 - 2 * phase);
    f->SetPosition(knob_ + (socket_ - knob_) * ease + tip);
  }
}
