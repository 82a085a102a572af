/*
 * Claims a store file for one game through a non-blocking exclusive flock, which lasts while the
 * descriptor stays open. Take() drops any earlier lock, then opens or creates the file and notes
 * whether it made it. Release() only closes the descriptor, while Discard() first deletes a file
 * that Take() made.
 */
#include "engine/prefs/store_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

StoreLock::State StoreLock::Take(const std::string& path, bool create) {
  Release();
  path_ = path;
  error_.clear();
  // O_NONBLOCK lets the open of a named pipe return at once, so the fstat check below can refuse
  // it.
  constexpr int kFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int fd = ::open(path.c_str(), kFlags);
  if (fd < 0 && errno == ENOENT && create) {
    // O_EXCL lets just one of two racing games count as the creator.
    fd = ::open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0600);
    if (fd >= 0)
      created_ = true;
    else if (errno == EEXIST)  // another game made it just now
      fd = ::open(path.c_str(), kFlags);
  }
  if (fd < 0) {
    error_ = errno == ELOOP ? "it is a symbolic link" : std::strerror(errno);
    return State::Failed;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = "it is not a regular file";
    ::close(fd);
    return State::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int e = errno;
    ::close(fd);
    if (e == EWOULDBLOCK) {
      created_ = false;
      return State::InUse;
    }
    error_ = std::strerror(e);
    return State::Failed;
  }
  fd_ = fd;
  return State::Held;
}

void StoreLock::Release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  created_ = false;
}

void StoreLock::Discard() {
  if (fd_ < 0) return;
  struct stat st, now;
  // Only the file this lock made: not one that has taken its place since.
  if (created_ && ::fstat(fd_, &st) == 0 && ::lstat(path_.c_str(), &now) == 0 &&
      now.st_ino == st.st_ino && now.st_dev == st.st_dev) {
    ::unlink(path_.c_str());
    const std::string journal = path_ + "-journal";
    if (::lstat(journal.c_str(), &now) == 0 && S_ISREG(now.st_mode)) ::unlink(journal.c_str());
  }
  // Comes last, so the unlinking happens under the lock.
  Release();
}

}  // namespace engine
