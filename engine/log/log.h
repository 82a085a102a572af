#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// In rising order of importance.
enum class LogLevel { Debug, Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "debug", "info", "warning", "error"

// The process-wide log. Sinks see every line at every level; with no sink added, lines go
// to stderr, from the echo level up.
class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
  // Whether lines also go to stderr while sinks are attached (default: only when none is).
  static void SetEcho(bool echo);
  // The lowest level written to stderr (default: info). Sinks are not filtered.
  static void SetEchoLevel(LogLevel lowest);
  static LogLevel echoLevel();
};

// Adds a sink for its lifetime; tests use it to read what was logged.
class ScopedLogSink {
 public:
  explicit ScopedLogSink(Log::Sink sink) : id_(Log::AddSink(std::move(sink))) {}
  ~ScopedLogSink() { Log::RemoveSink(id_); }
  ScopedLogSink(const ScopedLogSink&) = delete;
  ScopedLogSink& operator=(const ScopedLogSink&) = delete;

 private:
  int id_;
};

}  // namespace engine
