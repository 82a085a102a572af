#include "engine/log/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;

// stderr shows lines from the echo level up (--quiet, the window game's default, --verbose);
// sinks, which the simulator's dumps read, see every line whatever the level.
TEST(Log, EchoLevelFiltersStderrButNotTheSinks) {
  struct Case {
    LogLevel echo;
    std::string shown;
  } cases[] = {
      {LogLevel::Debug, "[debug] d\n[info] i\n[warning] w\n[error] e\n"},
      {LogLevel::Info, "[info] i\n[warning] w\n[error] e\n"},
      {LogLevel::Warning, "[warning] w\n[error] e\n"},
      {LogLevel::Error, "[error] e\n"},
  };
  const LogLevel saved = Log::echoLevel();
  for (const Case& c : cases) {
    SCOPED_TRACE(engine::LogLevelName(c.echo));
    Log::SetEchoLevel(c.echo);
    std::vector<std::string> sunk;
    testing::internal::CaptureStderr();
    {
      engine::ScopedLogSink sink([&](LogLevel l, std::string_view t) {
        sunk.push_back(std::string(engine::LogLevelName(l)) + " " + std::string(t));
      });
      Log::SetEcho(true);
      Log::Debug("d");
      Log::Info("i");
      Log::Warning("w");
      Log::Error("e");
      Log::SetEcho(false);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), c.shown);
    EXPECT_EQ(sunk, (std::vector<std::string>{"debug d", "info i", "warning w", "error e"}));
  }
  Log::SetEchoLevel(saved);
}

}  // namespace
