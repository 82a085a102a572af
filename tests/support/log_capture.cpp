/*
 * Buffers what the sink receives in two parallel vectors, text and level, so a test can search the
 * text or pull out one level.
 */
#include "tests/support/log_capture.h"

namespace testing_support {

LogCapture::LogCapture()
    : sink_([this](engine::LogLevel level, std::string_view text) {
        lines_.emplace_back(text);
        levels_.push_back(level);
      }) {}

bool LogCapture::Contains(const std::string& text) const {
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

std::vector<std::string> LogCapture::At(engine::LogLevel level) const {
  std::vector<std::string> out;
  // Relies on the sink and Clear changing both vectors together.
  for (size_t i = 0; i < lines_.size(); ++i)
    if (levels_[i] == level) out.push_back(lines_[i]);
  return out;
}

}  // namespace testing_support
