/*
 * Passes each line to the registered sinks and, when echo applies, to stderr. One mutex guards the
 * sinks and settings shared by all callers.
 */
#include "engine/log/log.h"

#include <cstdio>
#include <map>
#include <mutex>

namespace engine {

namespace {
struct LogState {
  std::mutex mutex;
  std::map<int, Log::Sink> sinks;
  int next = 1;
  bool echo = false;
  LogLevel echoLevel = LogLevel::Info;
};
LogState& State() {
  static LogState s;
  return s;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
  auto& s = State();
  // Sinks are called from a copy, after the lock is released, so a sink may itself log, add or
  // remove sinks without deadlocking on the mutex.
  std::map<int, Sink> sinks;
  bool echo;
  {
    std::lock_guard lock(s.mutex);
    sinks = s.sinks;
    // With no sinks and the default level, Debug is dropped and Warning is printed.
    echo = (s.echo || s.sinks.empty()) && level >= s.echoLevel;
  }
  if (echo) {
    // The length is passed because a string_view need not end in a null.
    std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                 text.data());
  }
  for (auto& [id, sink] : sinks) sink(level, text);
}

int Log::AddSink(Sink sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.next++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

void Log::SetEcho(bool echo) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echo = echo;
}

void Log::SetEchoLevel(LogLevel lowest) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.echoLevel = lowest;
}

LogLevel Log::echoLevel() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.echoLevel;
}

}  // namespace engine
