/*
 * Collects timed marks from several threads in one process-wide list and prints them on request.
 * Mark reads the clocks before taking the lock, so waiting for it does not shift the times; Flush
 * takes the list away, then sorts and prints it.
 */
#include "engine/log/launch_trace.h"

#include <time.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct TraceMark {
  double ms;
  double threadCpuMs;
  int thread;
  char what[56];
};

double ClockMs(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

struct Trace {
  // Read once, on first use. Unset, empty or starting with '0' means off.
  bool on = [] {
    const char* v = std::getenv("WINDLASS_TRACE");
    return v && *v && *v != '0';
  }();
  std::mutex mutex;
  std::vector<TraceMark> marks;
  std::atomic<int> threads{0};
};

// Built on first call, so a mark made during static initialisation finds it ready.
Trace& TheTrace() {
  static Trace t;
  return t;
}

// The first mark: the program is loaded and its static objects are being made.
const bool kLoaded = [] {
  LaunchTrace::Mark("loaded");
  return true;
}();

}  // namespace

bool LaunchTrace::On() {
  return TheTrace().on;
}

void LaunchTrace::Mark(std::string_view what) {
  Trace& t = TheTrace();
  if (!t.on) return;
  // Threads are numbered from 0 in the order of their first recorded mark.
  thread_local const int thread = t.threads++;
  TraceMark m{ClockMs(CLOCK_MONOTONIC), ClockMs(CLOCK_THREAD_CPUTIME_ID), thread, {}};
  what.copy(m.what, std::min(what.size(), sizeof m.what - 1));
  std::lock_guard<std::mutex> lock(t.mutex);
  t.marks.push_back(m);
}

void LaunchTrace::Flush() {
  Trace& t = TheTrace();
  if (!t.on) return;
  std::vector<TraceMark> marks;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    marks.swap(t.marks);
  }
  // Marks can be stored out of time order, because the clock is read outside the lock.
  std::stable_sort(marks.begin(), marks.end(),
                   [](const TraceMark& a, const TraceMark& b) { return a.ms < b.ms; });
  const double processCpu = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
  for (const TraceMark& m : marks)
    std::fprintf(stderr, "trace %.3f t%d %.3f %s\n", m.ms, m.thread, m.threadCpuMs, m.what);
  std::fprintf(stderr, "trace %.3f process-cpu %.3f flushed\n", ClockMs(CLOCK_MONOTONIC),
               processCpu);
  std::fflush(stderr);
}

}  // namespace engine
