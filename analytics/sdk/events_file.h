#pragma once
#include <cstddef>
#include <deque>
#include <string>

namespace sdk {

// The analytics events file: one line per event, appended. A write that fails (full disk,
// I/O error, the file gone) loses nothing at once: the lines wait in a bounded buffer and
// the file is opened again at the next flush. Past `maxBytes` the file is rotated to
// "<path>.1" (one older generation kept), so it never grows without limit.
class EventsFile {
 public:
  static constexpr size_t kMaxBytes = 4u << 20;  // rotated past 4 MiB
  static constexpr size_t kMaxHeld = 10000;      // lines held while writing fails

  explicit EventsFile(size_t maxBytes = kMaxBytes, size_t maxHeld = kMaxHeld)
      : maxBytes_(maxBytes), maxHeld_(maxHeld) {}
  ~EventsFile();
  EventsFile(const EventsFile&) = delete;
  EventsFile& operator=(const EventsFile&) = delete;

  // Writes go to `path` from now on (created 0600); empty writes nothing. False (and
  // logged) when the file cannot be opened now; the lines are then held and tried again.
  bool Open(std::string path);
  const std::string& path() const { return path_; }
  // Queues one line (without its newline).
  void Add(std::string line);
  // Writes what is queued. While it fails, one warning; when it works again, one line
  // with the count of lines the full buffer had to drop meanwhile.
  void Flush();

  bool failing() const { return failing_; }
  size_t held() const { return held_.size(); }
  size_t dropped() const { return dropped_; }

 private:
  bool Reopen();
  void Close();
  bool RotateIfFull(size_t adding);
  void Failed(const std::string& why);

  size_t maxBytes_, maxHeld_;
  std::string path_;
  int fd_ = -1;
  std::deque<std::string> held_;  // each with its newline
  bool frontIsTail_ = false;      // the first is the rest of a line a short write began
  size_t dropped_ = 0;            // since writing last worked
  bool failing_ = false;
};

}  // namespace sdk
