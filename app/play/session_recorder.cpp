#include "app/play/session_recorder.h"

#include <cmath>
#include <fstream>

#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/platform/clock.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace app {

namespace {
double Round4(float v) {
  return std::round(static_cast<double>(v) * 1e4) / 1e4;
}
}  // namespace

void SessionRecorder::Begin(engine::World& world) {
  world_ = &world;
  head_ = nlohmann::json::object();
  steps_ = nlohmann::json::array();
  framesWritten_ = 0;
  held_ = Held::None;
  head_["clock"] = engine::Clock::Now().ToString();
  head_["dt"] = kDt;
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine::Prefs::Store().All())
    std::visit([&, k = key](const auto& v) { prefs[k] = v; }, value);
  head_["prefs"] = prefs;
}

void SessionRecorder::Catch(nlohmann::json step) {
  const long target = world_ ? std::lround(world_->time().unscaledTime / kDt) : framesWritten_;
  const bool drag = step.contains("drag");
  if (drag && target < framesWritten_ && !steps_.empty() && steps_.back().contains("drag")) {
    // Several moves inside one frame: the game sees the last one.
    steps_.back() = std::move(step);
    return;
  }
  if (target > framesWritten_) {
    steps_.push_back({{"frames", target - framesWritten_}});
    framesWritten_ = target;
  }
  framesWritten_ += step.contains("click") ? 2 : 1;
  steps_.push_back(std::move(step));
}

bool SessionRecorder::BoardPoint(engine::Vec2 screen, const engine::Camera* camera,
                                 engine::Vec2* at) const {
  if (!camera) return false;
  const engine::Ray ray = camera->ScreenPointToRay(screen);
  if (std::fabs(ray.direction.z) < 1e-6f) return false;
  const float t = -ray.origin.z / ray.direction.z;
  const engine::Vec3 p = ray.GetPoint(t);
  *at = {p.x, p.y};
  return true;
}

std::string SessionRecorder::ButtonAt(engine::Vec2 screen) const {
  if (!world_) return {};
  const engine::Graphic* g = world_->Get<engine::EventSystem>().Raycast(screen);
  const engine::Button* b = g ? g->gameObject()->GetComponentInParent<engine::Button>() : nullptr;
  return b ? b->gameObject()->name() : std::string();
}

void SessionRecorder::Down(engine::Vec2 screen, const engine::Camera* camera) {
  if (held_ != Held::None) return;
  button_ = ButtonAt(screen);
  if (!button_.empty()) {
    held_ = Held::Button;
    return;
  }
  engine::Vec2 at;
  if (!BoardPoint(screen, camera, &at)) return;
  held_ = Held::Board;
  Catch({{"press", {Round4(at.x), Round4(at.y)}}});
}

void SessionRecorder::Move(engine::Vec2 screen, const engine::Camera* camera) {
  engine::Vec2 at;
  if (held_ != Held::Board || !BoardPoint(screen, camera, &at)) return;
  Catch({{"drag", {Round4(at.x), Round4(at.y)}}});
}

void SessionRecorder::Up(engine::Vec2 screen, const engine::Camera* camera) {
  if (held_ == Held::Button) {
    // A click counts where the button that took the press is still under the pointer.
    if (ButtonAt(screen) == button_) Catch({{"click", button_}});
  } else if (held_ == Held::Board) {
    engine::Vec2 at;
    if (BoardPoint(screen, camera, &at)) Catch({{"drag", {Round4(at.x), Round4(at.y)}}});
    Catch({{"release", true}});
  }
  held_ = Held::None;
}

void SessionRecorder::Fail() {
  Catch({{"fail", false}});
  framesWritten_ -= 1;  // a fail step runs no frame
}

nlohmann::json SessionRecorder::Script() const {
  nlohmann::json s = head_;
  nlohmann::json steps = steps_;
  const long end = world_ ? std::lround(world_->time().unscaledTime / kDt) : framesWritten_;
  if (end > framesWritten_) steps.push_back({{"frames", end - framesWritten_}});
  steps.push_back({{"dump", "end"}});
  s["steps"] = steps;
  return s;
}

bool SessionRecorder::Write(const std::string& path, std::string* error) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << Script().dump(1) << "\n";
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace app
