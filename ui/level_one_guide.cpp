#include "ui/level_one_guide.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/gfx/sprite.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/resources/resources.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"
#include "rope/stage_notes.h"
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

namespace {
constexpr float kGuideZ = 0.8f;  // above the ropes and pins
constexpr float kTrailZ = 0.75f;
constexpr float kDotDim = 0.3f, kDotLit = 0.9f;
}  // namespace

void GuideFingers::Start() {
  GamePlay* play = GamePlay::Instance;
  const ::Stage* stage = play ? play->Stage.get() : nullptr;
  const RopeHole* hole = stage && !stage->Holes.empty() ? stage->Holes.front().get() : nullptr;
  if (hole && hole->Rope) knob_ = hole->Rope->transform()->position();
  if (hole && hole->Socket) socket_ = hole->Socket->transform()->position();
  const StageNotes* notes = stage ? stage->GetComponent<StageNotes>() : nullptr;
  if (notes && notes->GuideRoute.size() >= 2) {
    route_ = notes->GuideRoute;
    knob_ = {route_.front().x, route_.front().y, 0};
    socket_ = {route_.back().x, route_.back().y, 0};
  } else {
    route_ = {knob_.xy(), socket_.xy()};
  }
  knob_.z = socket_.z = kGuideZ;
  length_ = 0;
  for (size_t i = 1; i < route_.size(); ++i)
    length_ += engine::Vec2::Distance(route_[i - 1], route_[i]);
  if (engine::Transform* s = Find(transform(), "Step1")) s->SetPosition(knob_);
  if (engine::Transform* s = Find(transform(), "Step2")) s->SetPosition(socket_);

  // The trail: dots along the whole way, dim ahead of the finger and bright behind it.
  engine::GameObject* trail = engine::GameObject::Create("Trail", transform());
  const auto dot = engine::Resources::Load<engine::Sprite>("UI/circle");
  const int count = dotSpacing > 0 ? static_cast<int>(length_ / dotSpacing) : 0;
  for (int i = 1; i <= count; ++i) {
    const float d = static_cast<float>(i) * dotSpacing;
    const engine::Vec2 p = PointAt(d);
    engine::GameObject* o = engine::GameObject::Create("Dot", trail->transform());
    o->transform()->SetPosition({p.x, p.y, kTrailZ});
    auto* sr = o->AddComponent<engine::SpriteRenderer>();
    sr->sprite = dot;
    sr->size = {0.13f, 0.13f};
    sr->color = {1, 1, 1, kDotDim};
    sr->sortingOrder = 39;
    dots_.emplace_back(sr);
    dotAt_.push_back(d);
  }
  Place(0);
}

void GuideFingers::Update() {
  clock_ += world().time().deltaTime;
  Place(clock_);
}

engine::Vec2 GuideFingers::PointAt(float distance) const {
  for (size_t i = 1; i < route_.size(); ++i) {
    const float seg = engine::Vec2::Distance(route_[i - 1], route_[i]);
    if (distance <= seg && seg > 0)
      return route_[i - 1] + (route_[i] - route_[i - 1]) * (distance / seg);
    distance -= seg;
  }
  return route_.empty() ? knob_.xy() : route_.back();
}

float GuideFingers::TravelledAt(float t) const {
  const float slide = slideSpeed > 0 ? length_ / slideSpeed : 0;
  const float round = tapSeconds + slide + holdSeconds;
  if (round <= 0) return 0;
  const float in = std::fmod(t, round) - tapSeconds;
  if (in <= 0) return 0;
  if (in >= slide || slide <= 0) return length_;
  // Eased in and out, as a finger starts and stops.
  const float u = in / slide;
  return length_ * u * u * (3 - 2 * u);
}

engine::Vec2 GuideFingers::TipAt(float t) const {
  return PointAt(TravelledAt(t));
}

void GuideFingers::Place(float t) {
  // The finger's picture has its tip at the lower left; the object sits on its tip.
  const engine::Vec3 tip{lift, -lift, 0};
  const float slide = slideSpeed > 0 ? length_ / slideSpeed : 0;
  const float round = tapSeconds + slide + holdSeconds;
  const float in = round > 0 ? std::fmod(t, round) : 0;
  // Pressing the knob: the finger dips toward it and back.
  float press = 0;
  if (in < tapSeconds && tapSeconds > 0)
    press = 0.5f - 0.5f * std::cos(in / tapSeconds * 6.2831853f);
  const engine::Vec2 at = TipAt(t);
  const engine::Vec3 pos = engine::Vec3{at.x, at.y, kGuideZ} + tip * (1.0f + press);
  for (const char* step : {"Step1", "Step2"})
    if (engine::Transform* f = FingerOf(transform(), step)) f->SetPosition(pos);
  const float travelled = TravelledAt(t);
  for (size_t i = 0; i < dots_.size(); ++i)
    if (engine::SpriteRenderer* d = dots_[i])
      d->color.a = dotAt_[i] <= travelled ? kDotLit : kDotDim;
}
