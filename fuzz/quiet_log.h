#pragma once
// Refusals are logged on every bad input; a sink that drops them keeps the fuzzer fast
// while the loaders still go through their logging paths.
#include "engine/log/log.h"

namespace fuzz {

inline void QuietLog() {
  static engine::ScopedLogSink sink([](engine::LogLevel, std::string_view) {});
}

}  // namespace fuzz
