/*
 * Carries out script steps on a live world that holds the main scene. Setup must come first, since
 * it prepares the log, device, prefs and services and then builds the scene. Session::Do picks the
 * Impl::Do overload for the step's type; pointer steps queue an event and then run frames that
 * deliver it. While frames run, log lines and sounds pile up until a dump writes and clears them.
 * Faults leave as StepFault for the caller to report.
 */
#include "app/sim/sim_session.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/scene/game_keys.h"
#include "app/scene/game_services.h"
#include "app/scene/main_scene.h"
#include "app/sim/board_source.h"
#include "app/sim/sim_dump.h"
#include "engine/audio/audio.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace sim {

class Session::Impl {
 public:
  Impl(const Script& script, std::ostream& out) : script_(script), out_(out) {}

  // The order matters: device, clock, prefs and services are in place before the scene is built,
  // so code that runs during the build already sees the script's values.
  void Setup(const RunOptions& options) {
    onPointer_ = options.onPointer;
    engine::Log::SetEcho(false);
    // Installed ahead of the remaining setup, so lines logged during it reach the first dump.
    sink_ = std::make_unique<engine::ScopedLogSink>([this](engine::LogLevel l, std::string_view t) {
      log_.push_back(std::string(engine::LogLevelName(l)) + ": " + std::string(t));
    });
    if (script_.device) world_.device() = *script_.device;
    if (script_.clock) engine::Clock::SetStart(*script_.clock);
    engine::Prefs::Use(
        engine::PrefStore::Open(options.prefsPath.empty() ? ":memory:" : options.prefsPath));
    engine::PrefStore& store = engine::Prefs::Store();
    for (const auto& [key, v] : script_.prefs) {
      // Integers are tested before plain numbers because is_number() is true for both; the other
      // way round, 3 would be stored as a float. Booleans are stored as the ints 1 and 0.
      if (v.is_boolean())
        store.SetInt(key, v.get<bool>() ? 1 : 0);
      else if (v.is_number_integer())
        store.SetInt(key, v.get<int>());
      else if (v.is_number())
        store.SetFloat(key, v.get<float>());
      else
        store.SetString(key, v.get<std::string>());
    }
    app::ServiceOptions services;
    services.ads = script_.ads.value_or(nlohmann::json());
    services.analyticsPath = options.analyticsPath;
    services.remote = script_.remote;
    services.remoteFile = options.remoteFile;
    services.remoteDelay = script_.remoteDelay;
    app::SetUpServices(services);

    if (options.onWorld) options.onWorld(world_);
    app::MainSceneOptions scene;
    scene.loadStage = [this](const std::string& path, std::string* fault) {
      return boards_.Load(path, fault);
    };
    // Set before the scene is built, so a board loaded during the build already comes from the
    // override.
    boards_.SetOverride(script_.board);
    scene_ = app::BuildMainScene(scene);
  }

  void End(const RunOptions& options) {
    if (options.onEnd) options.onEnd(world_, scene_);
  }

  void Do(const Frames& s) { Step(s.count); }
  void Do(const Press& s) {
    Queue(PointerSent::Kind::Down, s.pixel ? *s.pixel : ToScreen(s.at));
    pointer_ = s.at;
    Step(s.frames);
  }
  void Do(const Drag& s) {
    Queue(PointerSent::Kind::Move, s.pixel ? *s.pixel : ToScreen(s.at));
    pointer_ = s.at;
    Step(s.frames);
  }
  void Do(const Release& s) {
    // Updated before the event is queued, because ToScreen below reads pointer_; without a point
    // the release happens where the pointer last was.
    if (s.at) pointer_ = *s.at;
    Queue(PointerSent::Kind::Up, s.pixel ? *s.pixel : ToScreen(pointer_));
    Step(s.frames);
  }
  void Do(const DragTo& s) { DragLine(s.at, s.frames); }
  void Do(const Click& s) {
    engine::GameObject* o = world_.FindActive(s.name);
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) throw StepFault("no active UI object named '" + s.name + "'");
    const engine::Rect r = rt->WorldRect();
    // The centre goes to the event queue as it is, without the camera: x 100 and width 60 give
    // 130. pointer_ is left alone, since it holds board points.
    const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    Queue(PointerSent::Kind::Down, c);
    Step(s.hold);
    Queue(PointerSent::Kind::Up, c);
    Step(s.frames);
  }
  void Do(const Solve&) {
    const board::BoardData* b = boards_.current();
    if (!b)
      throw StepFault(boards_.lastFault().empty()
                          ? "no board is loaded"
                          : "no board is loaded (" + boards_.lastFault() + ")");
    if (b->solution.empty()) throw StepFault("the board '" + b->name + "' has no solution");
    // Moves are played in the listed order, and each looks its rope up again and presses the knob
    // where it is by then.
    for (const board::SolutionStep& move : b->solution) PlayDrag(move.hole, move.path);
  }
  void PressKnob(const std::string& hole) {
    held_ = FindRope(hole);
    if (!held_) throw StepFault("the board has no rope for hole '" + hole + "'");
    const engine::Vec3 k = held_->transform()->position();
    Do(Press{{k.x, k.y}, 1, std::nullopt});
  }
  void DragThrough(const std::vector<engine::Vec2>& path) {
    for (const engine::Vec2& p : path) {
      // Short strides, then let the knob settle on the point before the next one.
      const float dist = engine::Vec2::Distance(pointer_, p);
      // About 0.15 board units a frame and at least two frames: a distance of 1.0 gives 6.67,
      // rounded up to 7 strides, and 0.1 gives 2.
      DragLine(p, std::max(2, static_cast<int>(std::ceil(dist / 0.15f))));
      // Waits until the knob is within 0.02 of the point, but for at most 240 frames, so a knob
      // that cannot get there does not hang the run.
      for (int i = 0; i < 240 && held_ && Distance2(held_, p) > 0.02f; ++i) Step(1);
    }
  }
  void ReleaseKnob() {
    // Lifts at the last point dragged to. The release runs one frame and the next line two more,
    // three in all.
    Do(Release{});
    Step(2);
    held_ = nullptr;
  }
  void PlayDrag(const std::string& hole, const std::vector<engine::Vec2>& path) {
    PressKnob(hole);
    DragThrough(path);
    ReleaseKnob();
  }
  // Win, fail and next call the controller directly and run no frames here, so a script needs a
  // later step that does to let the game move on.
  void Do(const Win&) { Play().GameSuccess(); }
  void Do(const Fail& s) { Play().GameFail(s.arrive); }
  void Do(const Next&) { Play().NextLevel(); }
  // As the window does between two frames: no frame runs.
  void Do(const Key& s) { app::HandleGameKey(s.key); }
  void Do(const Background&) { app::PauseForBackground(); }
  void Do(const Dump& s) {
    out_ << engine::JsonText(BuildDump({s.label, log_, sounds_})) << "\n";
    // Flushed at each dump, so a reader has the line before the following steps run.
    out_.flush();
    log_.clear();
    sounds_ = nlohmann::json::array();
  }

  GamePlay& Play() {
    GamePlay* g = GamePlay::Instance;
    if (!g) throw StepFault("no gameplay controller");
    return *g;
  }
  void Queue(PointerSent::Kind kind, engine::Vec2 screen) {
    using K = PointerSent::Kind;
    if (kind == K::Down) engine::EventSystem::QueuePointerDown(screen);
    if (kind == K::Move) engine::EventSystem::QueuePointerMove(screen);
    if (kind == K::Up) engine::EventSystem::QueuePointerUp(screen);
    if (onPointer_) onPointer_({kind, screen, world_.time().frameCount});
  }
  engine::Vec2 ToScreen(engine::Vec2 board) const {
    engine::Camera* cam = scene_.camera;
    if (!cam) throw StepFault("no game camera");
    // Board points lie on the plane z = 0, which the camera projects to screen pixels.
    const engine::Vec3 s = cam->WorldToScreenPoint({board.x, board.y, 0});
    return {s.x, s.y};
  }
  void DragLine(engine::Vec2 to, int frames) {
    // Copied because each Drag below moves pointer_; reading it live would make the strides
    // uneven. From 0 to 1 in 4 frames the points are 0.25, 0.5, 0.75 and 1.
    const engine::Vec2 from = pointer_;
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      Do(Drag{from + (to - from) * t, 1, std::nullopt});
    }
  }
  const board::BoardData* board() const { return boards_.current(); }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      world_.Step(script_.dt);
      // Taken as the front end takes them, once a frame, for the next dump.
      for (const engine::SoundRequest& r : engine::Audio::DrainRequests())
        sounds_.push_back({{"frame", world_.time().frameCount},
                           {"name", r.name},
                           {"volume", r.volume},
                           {"pitch", r.pitch}});
    }
  }
  // Null covers a missing stage, an unknown hole and a hole without a rope; a missing controller
  // throws StepFault instead.
  Rope3D* FindRope(const std::string& hole) {
    const Stage* stage = Play().Stage;
    if (!stage) return nullptr;
    for (const auto& h : stage->Holes)
      if (const RopeHole* rh = h; rh && HoleId(*rh) == hole) return rh->Rope;
    return nullptr;
  }
  // Ignores z and returns a plain distance, not a squared one, so the limit in DragThrough is in
  // board units.
  static float Distance2(const Rope3D* rope, engine::Vec2 p) {
    const engine::Vec3 k = rope->transform()->position();
    return engine::Vec2::Distance({k.x, k.y}, p);
  }

  // Held by reference, as is the stream, so both must outlive the session.
  const Script& script_;
  std::ostream& out_;
  std::function<void(const PointerSent&)> onPointer_;
  std::vector<std::string> log_;
  nlohmann::json sounds_ = nlohmann::json::array();
  std::unique_ptr<engine::ScopedLogSink> sink_;
  BoardSource boards_;
  app::MainScene scene_;
  // The last point pressed, dragged to or released at, in board units; a step with its own pixel
  // still stores its board point here.
  engine::Vec2 pointer_;
  Rope3D* held_ = nullptr;  // the rope whose knob the finger pressed
  // Last: the world goes first, while the log sink and the boards still exist.
  engine::World world_;
};

Session::Session(const Script& script, std::ostream& out)
    : impl_(std::make_unique<Impl>(script, out)) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
Session::~Session() = default;
void Session::Setup(const RunOptions& options) {
  impl_->Setup(options);
}
void Session::End(const RunOptions& options) {
  impl_->End(options);
}
void Session::Do(const Step& step) {
  // Every alternative of Step needs a matching Impl::Do, or this does not compile.
  std::visit([&](const auto& s) { impl_->Do(s); }, step);
}
// Calling PressKnob, DragThrough and ReleaseKnob in this order does the same as PlayDrag.
// DragThrough starts from the pointer position that the press has set.
void Session::PressKnob(const std::string& hole) {
  impl_->PressKnob(hole);
}
void Session::DragThrough(const std::vector<engine::Vec2>& path) {
  impl_->DragThrough(path);
}
void Session::ReleaseKnob() {
  impl_->ReleaseKnob();
}
void Session::PlayDrag(const std::string& hole, const std::vector<engine::Vec2>& path) {
  impl_->PlayDrag(hole, path);
}
void Session::RunFrames(int count) {
  impl_->Step(count);
}
Rope3D* Session::FindRope(const std::string& hole) {
  return impl_->FindRope(hole);
}
const board::BoardData* Session::board() const {
  return impl_->board();
}

}  // namespace sim
