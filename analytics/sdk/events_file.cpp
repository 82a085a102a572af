#include "analytics/sdk/events_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/log/log.h"
#include "engine/platform/private_files.h"

namespace sdk {

EventsFile::~EventsFile() {
  Flush();
  Close();
}

bool EventsFile::Open(std::string path) {
  Flush();
  Close();
  path_ = std::move(path);
  failing_ = false;
  if (path_.empty()) {
    held_.clear();
    frontIsTail_ = false;
    return true;
  }
  if (Reopen()) return true;
  Failed(std::strerror(errno));
  return false;
}

void EventsFile::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

bool EventsFile::Reopen() {
  Close();
  engine::MakePrivateFolders(std::filesystem::path(path_).parent_path().string());
  // Not through a link: the events go into the data folder and nowhere else.
  fd_ = engine::OpenPrivateFile(path_, O_WRONLY | O_APPEND | O_NOFOLLOW);
  return fd_ >= 0;
}

void EventsFile::Add(std::string line) {
  if (path_.empty()) return;
  line += '\n';
  held_.push_back(std::move(line));
  while (held_.size() > maxHeld_) {
    // The oldest whole line goes; a tail already half on file must still follow its head.
    held_.erase(held_.begin() + (frontIsTail_ ? 1 : 0));
    ++dropped_;
  }
}

// Past the size limit the file moves to "<path>.1" (replacing the older one) and a new one
// starts; a line is never split across the two.
bool EventsFile::RotateIfFull(size_t adding) {
  struct stat st;
  if (::fstat(fd_, &st) != 0) return false;
  if (st.st_size == 0 || static_cast<size_t>(st.st_size) + adding <= maxBytes_) return true;
  if (std::rename(path_.c_str(), (path_ + ".1").c_str()) != 0) return false;
  return Reopen();
}

void EventsFile::Failed(const std::string& why) {
  Close();
  if (failing_) return;
  failing_ = true;
  engine::Log::Warning("GameAnalytics: cannot write events to " + path_ + " (" + why +
                       "); holding them and trying again at the next flush");
}

void EventsFile::Flush() {
  if (path_.empty() || held_.empty()) return;
  if (fd_ < 0 && !Reopen()) return Failed(std::strerror(errno));
  while (!held_.empty()) {
    std::string& line = held_.front();
    // A line's tail left by a short write always goes where its head went.
    if (!frontIsTail_ && !RotateIfFull(line.size())) return Failed(std::strerror(errno));
    const ssize_t n = ::write(fd_, line.data(), line.size());
    if (n < 0) return Failed(std::strerror(errno));
    if (static_cast<size_t>(n) < line.size()) {
      // A short write: the rest goes next, and the write after names any cause.
      line.erase(0, static_cast<size_t>(n));
      frontIsTail_ = true;
      continue;
    }
    held_.pop_front();
    frontIsTail_ = false;
  }
  if (failing_) {
    failing_ = false;
    engine::Log::Info("GameAnalytics: writing events to " + path_ + " again; " +
                      std::to_string(dropped_) + " events were dropped meanwhile");
  }
  dropped_ = 0;
}

}  // namespace sdk
