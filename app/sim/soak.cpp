/*
 * Plays the boards by queueing random pointer presses, drags and releases, and steps the world by
 * a fixed 1/60 s. Run gives the boards equal shares of frames; PlayBoard alternates Gesture and
 * Check until its share is spent. A run fails on a logged error, a non-finite number in the dump,
 * or too much memory growth. Fault only prints and sets failed_, which the loops in Run and
 * PlayBoard test to stop early.
 */
#include "app/sim/soak.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scene/main_scene.h"
#include "app/sim/board_source.h"
#include "app/sim/sim_dump.h"
#include "engine/camera/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/json_text.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/clock.h"
#include "engine/platform/platform.h"
#include "engine/prefs/pref_store.h"
#include "engine/resources/resources.h"
#include "engine/ui/event_system.h"
#include "game/game.h"
#include "game/game_play.h"
#include "game/user.h"
#include "rope/rope3d.h"
#include "rope/rope_socket.h"
#include "rope/stage.h"

namespace sim {

namespace {

using nlohmann::json;

// statm counts in pages, so 1000 resident pages of 4096 bytes give 4000. Without the file both
// counts stay 0.
long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// The path of the first number in `j` that is not finite, or empty.
std::string NonFinite(const json& j, const std::string& at) {
  // Searches depth first; with at = "dump", a bad third element under key "a" comes back as
  // "dump.a[2]". Integers, strings and nulls fall through to the empty result.
  if (j.is_number_float()) return std::isfinite(j.get<double>()) ? "" : at;
  if (j.is_array()) {
    for (size_t i = 0; i < j.size(); ++i)
      if (auto p = NonFinite(j[i], at + "[" + std::to_string(i) + "]"); !p.empty()) return p;
  } else if (j.is_object()) {
    for (auto& [k, v] : j.items())
      if (auto p = NonFinite(v, at + "." + k); !p.empty()) return p;
  }
  return "";
}

class Soak {
 public:
  Soak(const SoakOptions& o, std::ostream& out, std::ostream& err)
      : options_(o), out_(out), err_(err), rng_(o.seed) {}

  int Run() {
    std::vector<int> levels = options_.levels;
    if (levels.empty())
      for (int n = 1; n <= 50; ++n)
        if (engine::Resources::Exists(StagePath(n), ".json")) levels.push_back(n);
    if (levels.empty()) {
      err_ << "no boards to play under " << engine::Platform::AssetsRoot() << "/Stage\n";
      return 2;
    }
    Setup();
    // Integer division: 200000 frames over 5 passes of 40 boards is 1000 each. The floor of 1
    // keeps a small budget from giving boards no play at all.
    const long perBoard = std::max<long>(1, options_.frames / (static_cast<long>(options_.passes) *
                                                               static_cast<long>(levels.size())));
    std::vector<long> rss;
    for (int pass = 1; pass <= options_.passes && !failed_; ++pass) {
      for (int level : levels) {
        PlayBoard(level, perBoard);
        if (failed_) break;
      }
      rss.push_back(ResidentKb());
      out_ << engine::JsonText(
                  {{"pass", pass}, {"frames", frames_}, {"wins", wins_}, {"rssKb", rss.back()}})
           << "\n";
      // Flushed so that each pass can be read while the long run goes on.
      out_.flush();
    }
    double growth = 0;
    // The second pass is the baseline, which leaves first-time loading out, so at least three
    // passes are needed; otherwise growth stays 0. From 100000 to 106000 KB is 0.06, over the
    // default limit of 0.05.
    if (!failed_ && rss.size() >= 3) {
      growth = static_cast<double>(rss.back() - rss[1]) / static_cast<double>(rss[1]);
      if (growth > options_.maxGrowth)
        Fault("resident size grew " + std::to_string(growth * 100) + "% from pass 2 to pass " +
              std::to_string(rss.size()));
    }
    out_ << engine::JsonText({{"seed", options_.seed},
                              {"boards", levels.size()},
                              {"frames", frames_},
                              {"wins", wins_},
                              {"growth", std::round(growth * 10000) / 10000},
                              {"clean", !failed_}})
         << "\n";
    return failed_ ? 1 : 0;
  }

 private:
  static std::string StagePath(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "Stage/%02d", n);
    return buf;
  }

  void Setup() {
    engine::Log::SetEcho(false);
    // Installed before the scene is built, so errors logged while building it count too. Only the
    // first error is reported, but every line is kept for the next dump.
    sink_ = std::make_unique<engine::ScopedLogSink>([this](engine::LogLevel l, std::string_view t) {
      if (l == engine::LogLevel::Error && !failed_) Fault("error logged: " + std::string(t));
      log_.push_back(std::string(t));
    });
    // The clock-seeded draws of the game then repeat with the seed.
    engine::Clock::SetStart({2026, 1, 1, 10, 0, 0, 0});
    engine::Prefs::Use(engine::PrefStore::Open(":memory:"));
    app::MainSceneOptions scene;
    // Loading goes through boards_ so that RandomPoint can ask it for the current board's bounds.
    scene.loadStage = [this](const std::string& path, std::string* fault) {
      return boards_.Load(path, fault);
    };
    scene_ = app::BuildMainScene(scene);
    Step(1);
  }

  void Fault(const std::string& what) {
    failed_ = true;
    err_ << "soak (seed " << options_.seed << ", frame " << frames_ << ", board " << level_
         << "): " << what << "\n";
  }

  void Step(int n) {
    for (int i = 0; i < n; ++i) {
      world_.Step(1.0f / 60.0f);
      ++frames_;
    }
  }

  // Every random choice draws from the one rng_, so adding, removing or reordering a draw changes
  // the rest of the run for a given seed.
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng_); }
  // Both ends are included, hence the size - 1 when picking an index.
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  engine::Vec2 ToScreen(engine::Vec2 p) const {
    const engine::Vec3 s = scene_.camera->WorldToScreenPoint({p.x, p.y, 0});
    return {s.x, s.y};
  }

  // A point on the board or a little past its edge, where the walls stop the knob.
  engine::Vec2 RandomPoint() {
    // Without a current board a fixed rectangle stands in for its bounds.
    const board::BoardData* b = boards_.current();
    engine::Vec2 lo = b ? b->groundMin : engine::Vec2{-3, -5};
    engine::Vec2 hi = b ? b->groundMax : engine::Vec2{3, 5};
    return {Uniform(lo.x - 0.5f, hi.x + 0.5f), Uniform(lo.y - 0.5f, hi.y + 0.5f)};
  }

  // Null when there is no stage, no holes, or the hole drawn has no rope; Gesture then presses a
  // random point instead.
  Rope3D* RandomRope() {
    const ::Stage* stage = GamePlay::Instance ? GamePlay::Instance->Stage : nullptr;
    if (!stage || stage->Holes.empty()) return nullptr;
    const RopeHole* hole =
        stage->Holes[static_cast<size_t>(Between(0, static_cast<int>(stage->Holes.size()) - 1))];
    return hole ? static_cast<Rope3D*>(hole->Rope) : nullptr;
  }

  void PlayBoard(int level, long frames) {
    level_ = level;
    GGame::Game::User().SetLevelNum(level);
    GamePlay::Instance->NextLevel();
    const long end = frames_ + frames;
    while (frames_ < end && !failed_) {
      // A win uses up frames of the same share: 20 on the result screen, then the same board
      // again.
      if (GamePlay::Instance->GameState == GameState::Result) {
        ++wins_;
        Step(20);
        GGame::Game::User().SetLevelNum(level);  // replay this board, not the next one
        GamePlay::Instance->NextLevel();
        continue;
      }
      Gesture(end);
      Check();
    }
    // The win branch skips Check, so this one covers frames played since the last gesture.
    Check();
  }

  // Press a knob (now and then an empty spot), drag through a few random points (now and
  // then onto the rope's socket), let go.
  void Gesture(long end) {
    engine::Vec2 at;
    // Between(0, 9) is 0 one time in ten, which gives the empty spot.
    Rope3D* rope = Between(0, 9) ? RandomRope() : nullptr;
    if (rope) {
      const engine::Vec3 k = rope->transform()->position();
      at = {k.x, k.y};
    } else {
      at = RandomPoint();
    }
    engine::EventSystem::QueuePointerDown(ToScreen(at));
    // Each pointer event gets a frame of its own before the next is queued.
    Step(1);
    for (int moves = Between(1, 4); moves > 0 && frames_ < end; --moves) {
      engine::Vec2 to = RandomPoint();
      // moves counts down, so 1 is the last leg; one time in four it heads for the socket.
      if (rope && moves == 1 && Between(0, 3) == 0 && rope->StartHole && rope->StartHole->Socket) {
        const engine::Vec3 s = rope->StartHole->Socket->transform()->position();
        to = {s.x, s.y};
      }
      const int steps = Between(2, 40);
      const engine::Vec2 from = at;
      for (int i = 1; i <= steps && frames_ < end; ++i) {
        // Even strides from the leg's start: 4 steps from x = 0 to 2 visit 0.5, 1, 1.5 and 2. If
        // the frames run out midway, at keeps the last point sent, and the release happens there.
        at = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
        engine::EventSystem::QueuePointerMove(ToScreen(at));
        Step(1);
      }
      Step(Between(0, 20));  // let the knob catch up, or not
    }
    // Sent even when the share is spent, so no press is carried into the next board. With the
    // waits, a gesture may end up to 25 frames past end.
    engine::EventSystem::QueuePointerUp(ToScreen(at));
    Step(Between(1, 5));
  }

  void Check() {
    // The dump takes the lines logged since the last check; clear() then makes log_ empty whatever
    // the move left in it.
    json d = BuildDump({"soak", std::move(log_)});
    log_.clear();
    if (std::string at = NonFinite(d, "dump"); !at.empty()) Fault("not a finite number at " + at);
  }

  const SoakOptions& options_;
  std::ostream& out_;
  std::ostream& err_;
  std::mt19937 rng_;
  std::vector<std::string> log_;
  // Declared after log_, so it is destroyed before the vector its callback fills.
  std::unique_ptr<engine::ScopedLogSink> sink_;
  BoardSource boards_;
  app::MainScene scene_;
  long frames_ = 0;
  int wins_ = 0;
  int level_ = 0;
  bool failed_ = false;
  // Last: the world goes first, while the log sink and the boards still exist.
  engine::World world_;
};

}  // namespace

int RunSoak(const SoakOptions& options, std::ostream& out, std::ostream& err) {
  Soak soak(options, out, err);
  return soak.Run();
}

}  // namespace sim
