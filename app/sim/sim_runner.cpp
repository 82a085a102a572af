#include "app/sim/sim_runner.h"

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "app/scene/game_services.h"
#include "app/scene/main_scene.h"
#include "app/sim/board_source.h"
#include "app/sim/sim_dump.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/pref_store.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/game_play.h"
#include "rope/rope3d.h"
#include "rope/stage.h"

namespace sim {

namespace {

// A step that cannot be carried out; the runner names the step.
struct StepFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Runner {
 public:
  Runner(const Script& script, std::ostream& out) : script_(script), out_(out) {}

  void Setup(const RunOptions& options) {
    onPointer_ = options.onPointer;
    engine::Log::SetEcho(false);
    sink_ = std::make_unique<engine::ScopedLogSink>([this](engine::LogLevel l, std::string_view t) {
      log_.push_back(std::string(engine::LogLevelName(l)) + ": " + std::string(t));
    });
    if (script_.device) world_.device() = *script_.device;
    if (script_.clock) engine::Clock::SetStart(*script_.clock);
    engine::Prefs::Use(
        engine::PrefStore::Open(options.prefsPath.empty() ? ":memory:" : options.prefsPath));
    engine::PrefStore& store = engine::Prefs::Store();
    for (const auto& [key, v] : script_.prefs) {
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
    boards_.SetOverride(script_.board);
    scene_ = app::BuildMainScene(scene);
  }

  void End(const RunOptions& options) {
    if (options.onEnd) options.onEnd(world_, scene_);
  }

  void Do(const Frames& s) { Step(s.count); }
  void Do(const Press& s) {
    Queue(PointerSent::Kind::Down, ToScreen(s.at));
    pointer_ = s.at;
    Step(1);
  }
  void Do(const Drag& s) {
    Queue(PointerSent::Kind::Move, ToScreen(s.at));
    pointer_ = s.at;
    Step(1);
  }
  void Do(const Release&) {
    Queue(PointerSent::Kind::Up, ToScreen(pointer_));
    Step(1);
  }
  void Do(const DragTo& s) { DragLine(s.at, s.frames); }
  void Do(const Click& s) {
    engine::GameObject* o = world_.FindActive(s.name);
    auto* rt = o ? o->GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) throw StepFault("no active UI object named '" + s.name + "'");
    const engine::Rect r = rt->WorldRect();
    const engine::Vec2 c{r.x + r.width / 2, r.y + r.height / 2};
    Queue(PointerSent::Kind::Down, c);
    Step(1);
    Queue(PointerSent::Kind::Up, c);
    Step(1);
  }
  void Do(const Solve&) {
    const board::BoardData* b = boards_.current();
    if (!b)
      throw StepFault(boards_.lastFault().empty()
                          ? "no board is loaded"
                          : "no board is loaded (" + boards_.lastFault() + ")");
    if (b->solution.empty()) throw StepFault("the board '" + b->name + "' has no solution");
    for (const board::SolutionStep& move : b->solution) {
      Rope3D* rope = FindRope(move.hole);
      if (!rope) throw StepFault("the board has no rope for hole '" + move.hole + "'");
      const engine::Vec3 k = rope->transform()->position();
      Do(Press{{k.x, k.y}});
      for (const engine::Vec2& p : move.path) {
        // Short strides, then let the knob settle on the point before the next one.
        const float dist = engine::Vec2::Distance(pointer_, p);
        DragLine(p, std::max(2, static_cast<int>(std::ceil(dist / 0.15f))));
        for (int i = 0; i < 240 && Distance2(rope, p) > 0.02f; ++i) Step(1);
      }
      Do(Release{});
      Step(2);
    }
  }
  void Do(const Win&) { Play().GameSuccess(); }
  void Do(const Fail& s) { Play().GameFail(s.arrive); }
  void Do(const Next&) { Play().NextLevel(); }
  void Do(const Dump& s) {
    out_ << BuildDump({s.label, log_}).dump() << "\n";
    out_.flush();
    log_.clear();
  }

 private:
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
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) world_.Step(script_.dt);
  }
  engine::Vec2 ToScreen(engine::Vec2 board) const {
    engine::Camera* cam = scene_.camera;
    if (!cam) throw StepFault("no game camera");
    const engine::Vec3 s = cam->WorldToScreenPoint({board.x, board.y, 0});
    return {s.x, s.y};
  }
  void DragLine(engine::Vec2 to, int frames) {
    const engine::Vec2 from = pointer_;
    for (int i = 1; i <= frames; ++i) {
      const float t = static_cast<float>(i) / static_cast<float>(frames);
      Do(Drag{from + (to - from) * t});
    }
  }
  Rope3D* FindRope(const std::string& hole) {
    const Stage* stage = Play().Stage;
    if (!stage) return nullptr;
    for (const auto& h : stage->Holes)
      if (const RopeHole* rh = h; rh && HoleId(*rh) == hole) return rh->Rope;
    return nullptr;
  }
  static float Distance2(const Rope3D* rope, engine::Vec2 p) {
    const engine::Vec3 k = rope->transform()->position();
    return engine::Vec2::Distance({k.x, k.y}, p);
  }

  const Script& script_;
  std::ostream& out_;
  std::function<void(const PointerSent&)> onPointer_;
  std::vector<std::string> log_;
  std::unique_ptr<engine::ScopedLogSink> sink_;
  BoardSource boards_;
  app::MainScene scene_;
  engine::Vec2 pointer_;
  // Last: the world goes first, while the log sink and the boards still exist.
  engine::World world_;
};

const char* StepName(const sim::Step& s) {
  static const char* names[] = {"frames", "press", "drag", "release", "dragTo", "click",
                                "solve",  "win",   "fail", "dump",    "next"};
  return names[s.index()];
}

}  // namespace

int Run(const Script& script, const RunOptions& options, std::ostream& out, std::ostream& err) {
  Runner runner(script, out);
  runner.Setup(options);
  for (size_t i = 0; i < script.steps.size(); ++i) {
    try {
      std::visit([&](const auto& s) { runner.Do(s); }, script.steps[i]);
    } catch (const StepFault& f) {
      err << "step " << (i + 1) << " (" << StepName(script.steps[i]) << "): " << f.what() << "\n";
      return 2;
    }
  }
  runner.End(options);
  return 0;
}

}  // namespace sim
