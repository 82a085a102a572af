#pragma once

#include <string_view>

namespace engine {

// The launch on one timeline: marks from any thread, each with the monotonic clock's time
// and the thread's processor time, kept only when WINDLASS_TRACE is set and written to
// stderr by Flush as "trace <monotonic ms> <thread> <thread cpu ms> <what>". The times are
// the clock's own, so a program that launched the game can put its own launch on the same
// line (bench/startup_trace).
class LaunchTrace {
 public:
  static bool On();
  // Cut to 55 characters. Off, a mark is one test of a flag.
  static void Mark(std::string_view what);
  // Writes the marks made since the last flush, in the order of their times.
  static void Flush();
};

}  // namespace engine
