// Start-up: from launching the game (`windlass --frames 1`, offscreen) to its first frame
// drawn and finished, beside the same for a minimal SDL2 + OpenGL program of our own
// (first_frame_floor: a window, a context, one frame), launched alternately in the same run.
// Both are timed from the launch to the line each writes once its frame is finished, read
// from a pipe. `x_floor` is the game's time over the floor's.
//
// `cold:0` launches both as a player's later launches are, with Mesa's shader cache from
// the earlier ones; `cold:1` gives every launch of either an empty cache of its own
// (MESA_SHADER_CACHE_DIR, for the measurement only), as on a player's very first launch,
// when every shader the first frame draws with is compiled. Launch times spread widely on a
// busy machine, so the medians' ratio (`x_floor_median`) stands beside the means'; a cold
// launch also counts the entries its first frame left in its cache (`cache_entries`,
// `floor_cache_entries`): each is a program or a variant of one that Mesa compiled.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds from launching `argv` to a line of its output containing `marker`; negative
// when it ends or fails without one. Its stdout and stderr both come through the pipe.
double MsToMarker(const std::vector<std::string>& argv, const char* marker,
                  const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> args, envp;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  pid_t pid = 0;
  const Clock::time_point t0 = Clock::now();
  const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  double ms = -1;
  if (spawned == 0) {
    std::string seen;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) {
      seen.append(buf, static_cast<size_t>(n));
      if (ms < 0 && seen.find(marker) != std::string::npos)
        ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) ms = -1;
  }
  close(fds[0]);
  return ms;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The files Mesa's shader cache holds under `dir`, its index left out.
double CacheEntries(const std::string& dir) {
  std::error_code ec;
  double n = 0;
  for (auto it = std::filesystem::recursive_directory_iterator(dir, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().filename() != "index") ++n;
  return n;
}

void BM_Startup(benchmark::State& state) {
  char dir[] = "/tmp/windlass-startup-XXXXXX";
  if (!mkdtemp(dir)) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string folder = dir;
  // Its own data folder and preference store, so the run leaves nothing behind.
  const std::vector<std::string> env = {"SDL_VIDEODRIVER=offscreen", "XDG_DATA_HOME=" + folder};
  // WINDLASS_STARTUP_GAME names another build of the game to measure the same way. The
  // game writes its "First frame drawn" line only when verbose.
  const char* other = std::getenv("WINDLASS_STARTUP_GAME");
  const std::vector<std::string> game = {other && *other ? other : WINDLASS_EXE,
                                         "--frames",
                                         "1",
                                         "--size",
                                         "540x960",
                                         "--prefs",
                                         folder + "/prefs.db",
                                         "--verbose"};
  const std::vector<std::string> floor = {FIRST_FRAME_FLOOR_EXE};
  std::vector<double> gameMs, floorMs, gameEntries, floorEntries;
  const bool cold = state.range(0) != 0;
  int launch = 0;
  std::string cache;
  auto envFor = [&] {
    std::vector<std::string> e = env;
    if (cold) {
      cache = folder + "/shaders-" + std::to_string(launch++);
      e.push_back("MESA_SHADER_CACHE_DIR=" + cache);
    }
    return e;
  };
  for (auto _ : state) {
    const double g = MsToMarker(game, "First frame drawn", envFor());
    if (cold) gameEntries.push_back(CacheEntries(cache));
    const double f = MsToMarker(floor, "first frame", envFor());
    if (cold) floorEntries.push_back(CacheEntries(cache));
    if (g < 0 || f < 0) {
      state.SkipWithError(g < 0 ? "the game drew no first frame" : "the floor program failed");
      break;
    }
    gameMs.push_back(g), floorMs.push_back(f);
    state.SetIterationTime(g / 1e3);
  }
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  double gameSum = 0, floorSum = 0;
  for (double g : gameMs) gameSum += g;
  for (double f : floorMs) floorSum += f;
  const double n = static_cast<double>(std::max<size_t>(floorMs.size(), 1));
  state.counters["floor_ms"] = floorSum / n;
  state.counters["x_floor"] = floorSum > 0 ? gameSum / floorSum : 0;
  state.counters["median_ms"] = Median(gameMs);
  state.counters["floor_median_ms"] = Median(floorMs);
  state.counters["x_floor_median"] = Median(floorMs) > 0 ? Median(gameMs) / Median(floorMs) : 0;
  if (cold) {
    state.counters["cache_entries"] = Median(gameEntries);
    state.counters["floor_cache_entries"] = Median(floorEntries);
  }
}
BENCHMARK(BM_Startup)
    ->ArgName("cold")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
