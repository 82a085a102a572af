#pragma once
#include <string>

namespace engine {

// An advisory lock (flock) on a store file, held while the game runs, so that a second game
// on the same file can tell and never write over the first one's progress.
class StoreLock {
 public:
  enum class State { Held, InUse, Failed };

  StoreLock() = default;
  ~StoreLock() { Release(); }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

  // Opens `path` (never through a symbolic link, never waiting on a named pipe) and takes the
  // lock without waiting. With `create` an absent file is made, empty and readable by its
  // owner only; created() then tells.
  State Take(const std::string& path, bool create);
  // Lets go of the lock.
  void Release();
  // Lets go and, when this lock made the file, removes it with its journal: a store that
  // never got its first table leaves nothing behind.
  void Discard();

  bool held() const { return fd_ >= 0; }
  bool created() const { return created_; }
  // Why Take failed, in a few words ("permission denied").
  const std::string& error() const { return error_; }

 private:
  int fd_ = -1;
  bool created_ = false;
  std::string path_;
  std::string error_;
};

}  // namespace engine
