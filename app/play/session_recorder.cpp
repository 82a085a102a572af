#include "app/play/session_recorder.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "app/scene/game_keys.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/clock.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace app {

namespace {
// The shortest decimal that reads back as the same float: the replay's finger goes exactly
// where the player's went.
double Exact(float v) {
  char buf[32];
  const auto end = std::to_chars(buf, buf + sizeof buf - 1, v).ptr;
  *end = '\0';
  return std::strtod(buf, nullptr);
}
// The board point alone would come back through the camera a rounding away from the
// player's pixel (not every pixel value is one the camera gives), and a drag's roundings add
// up along the rope; the replay's finger goes to the pixel itself.
nlohmann::json Pixel(engine::Vec2 screen) {
  return {Exact(screen.x), Exact(screen.y)};
}

}  // namespace

bool SessionRecorder::Begin(engine::World& world, std::string path, std::string* error, float dt) {
  world_ = &world;
  path_ = std::move(path);
  saveError_.clear();
  savedAt_ = -1;
  savedBytes_ = 0;
  head_ = nlohmann::json::object();
  steps_ = nlohmann::json::array();
  startFrame_ = static_cast<long>(world.time().frameCount);
  framesWritten_ = 0;
  lastRunsFrame_ = false;
  held_ = Held::None;
  // The clock runs from here as the replay's will (start + the world's real time): the
  // random generator the game seeds from it then draws the same in both.
  const engine::LocalTime start = engine::Clock::Now();
  engine::Clock::SetStart(start);
  head_["clock"] = start.ToString();
  head_["dt"] = Exact(dt);
  // The replay's screen is the session's, so the pixels written beside the board points mean
  // the same there.
  const engine::Device& device = world.device();
  head_["device"] = {{"screen", {device.screenWidth, device.screenHeight}}};
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& [key, value] : engine::Prefs::Store().All())
    std::visit([&, k = key](const auto& v) { prefs[k] = v; }, value);
  head_["prefs"] = prefs;
  if (path_.empty()) return true;
  Save(true);
  if (!saveError_.empty() && error) *error = saveError_;
  return saveError_.empty();
}

void SessionRecorder::Remote(const std::map<std::string, std::string>& values,
                             double delaySeconds) {
  head_["remote"] = values;
  head_["remote_delay"] = delaySeconds;
  Save(true);
}

long SessionRecorder::Now() const {
  return world_ ? static_cast<long>(world_->time().frameCount) - startFrame_ : framesWritten_;
}

void SessionRecorder::CatchUp(long at) {
  if (lastRunsFrame_ && framesWritten_ == at + 1) {
    // The game gets both in the same frame: the earlier one must not run it on its own.
    steps_.back()["frames"] = 0;
    framesWritten_ = at;
  }
  lastRunsFrame_ = false;
  if (at > framesWritten_) {
    steps_.push_back({{"frames", at - framesWritten_}});
    framesWritten_ = at;
  }
}

void SessionRecorder::Event(nlohmann::json step, long at, long frames) {
  CatchUp(at);
  steps_.push_back(std::move(step));
  framesWritten_ += frames;
  lastRunsFrame_ = true;
  Save(false);
}

void SessionRecorder::Between(nlohmann::json step) {
  CatchUp(Now());
  steps_.push_back(std::move(step));
  Save(false);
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

void SessionRecorder::Down(engine::Vec2 screen, const engine::Camera* camera, int pointerId) {
  if (held_ != Held::None) return;
  pointer_ = pointerId;
  button_ = ButtonAt(screen);
  buttonAt_ = Now();
  if (!button_.empty()) {
    held_ = Held::Button;
    return;
  }
  engine::Vec2 at;
  if (!BoardPoint(screen, camera, &at)) return;
  held_ = Held::Board;
  Event({{"press", {Exact(at.x), Exact(at.y)}}, {"pixel", Pixel(screen)}}, Now());
}

void SessionRecorder::Move(engine::Vec2 screen, const engine::Camera* camera, int pointerId) {
  engine::Vec2 at;
  if (held_ != Held::Board || pointerId != pointer_ || !BoardPoint(screen, camera, &at)) return;
  // Every move, even several in one frame: a step the rope refuses at a wall or the drag
  // threshold can tell them apart from their sum.
  Event({{"drag", {Exact(at.x), Exact(at.y)}}, {"pixel", Pixel(screen)}}, Now());
}

void SessionRecorder::Up(engine::Vec2 screen, const engine::Camera* camera, int pointerId) {
  if (held_ == Held::None || pointerId != pointer_) return;
  if (held_ == Held::Button) {
    // A click counts where the button that took the press is still under the pointer. It
    // presses in the frame the press came and releases in the frame the release came.
    if (ButtonAt(screen) == button_) {
      CatchUp(buttonAt_);
      const long hold = std::max(0L, Now() - framesWritten_);
      nlohmann::json click = {{"click", button_}};
      if (hold != 1) click["hold"] = hold;
      Event(std::move(click), framesWritten_, hold + 1);
    }
  } else {
    // The release goes where the finger lifted, with no move there: the game saw none.
    engine::Vec2 at;
    if (BoardPoint(screen, camera, &at))
      Event({{"release", {Exact(at.x), Exact(at.y)}}, {"pixel", Pixel(screen)}}, Now());
    else
      Event({{"release", true}}, Now());
  }
  held_ = Held::None;
}

void SessionRecorder::Key(engine::Key key) {
  const char* name = GameKeyName(key);
  if (*name) Between({{"key", name}});
}

void SessionRecorder::Background() {
  Between({{"background", true}});
}

nlohmann::json SessionRecorder::Script() const {
  nlohmann::json s = head_;
  nlohmann::json steps = steps_;
  const long end = Now();
  // An event after the last frame never reached the game: it runs no frame.
  if (lastRunsFrame_ && framesWritten_ > end) steps.back()["frames"] = 0;
  if (end > framesWritten_) steps.push_back({{"frames", end - framesWritten_}});
  steps.push_back({{"dump", "end"}});
  s["steps"] = steps;
  return s;
}

// Into a new file beside `path`, then renamed over it: the old recording stays whole until
// the new one is.
bool SessionRecorder::Write(const std::string& path, std::string* error, size_t* bytes) const {
  const std::string text = engine::JsonText(Script(), 1) + "\n";
  if (bytes) *bytes = text.size();
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  auto fail = [&](const std::string& what) {
    if (error) *error = "cannot write " + path + " (" + what + ")";
    return false;
  };
  if (fd < 0) return fail(std::strerror(errno));
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n <= 0) {
      const int e = n < 0 ? errno : ENOSPC;
      ::close(fd);
      ::unlink(temp.c_str());
      return fail(std::strerror(e));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
    const int e = errno;
    ::unlink(temp.c_str());
    return fail(std::strerror(e));
  }
  return true;
}

void SessionRecorder::Save(bool now) {
  if (path_.empty()) return;
  const long gap = static_cast<long>(savedBytes_ / kBytesPerFrame);
  if (!now && savedAt_ >= 0 && framesWritten_ - savedAt_ < gap) return;
  savedAt_ = framesWritten_;
  std::string why;
  if (Write(path_, &why, &savedBytes_)) {
    saveError_.clear();
  } else if (saveError_.empty()) {
    saveError_ = why;
    engine::Log::Warning("Recording: " + why + "; trying again with the next step");
  }
}

bool SessionRecorder::Finish(std::string* error) {
  if (path_.empty()) return true;
  Save(true);
  if (!saveError_.empty() && error) *error = saveError_;
  return saveError_.empty();
}

}  // namespace app
