#pragma once
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace testing_support {

// Collects every log line written while it lives.
class LogCapture {
 public:
  LogCapture();
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(const std::string& text) const;
  // Lines at `level` only, as "text".
  std::vector<std::string> At(engine::LogLevel level) const;
  void Clear() {
    lines_.clear();
    levels_.clear();
  }

 private:
  std::vector<std::string> lines_;
  std::vector<engine::LogLevel> levels_;
  engine::ScopedLogSink sink_;
};

}  // namespace testing_support
