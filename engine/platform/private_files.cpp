/*
 * Creates folders and files that only their owner can use. The modes apply only to what is newly
 * created; existing folders and files keep theirs.
 */
#include "engine/platform/private_files.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool MakePrivateFolders(const std::string& dir, std::string* error) {
  struct stat st;
  if (dir.empty() || (::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) return true;
  // Each prefix in turn, so every folder this makes gets the mode, not just the last.
  for (size_t at = dir.find('/', 1);; at = dir.find('/', at + 1)) {
    const std::string part = dir.substr(0, at);
    // EEXIST means someone else created the folder after the stat, which is fine.
    if (!part.empty() && ::stat(part.c_str(), &st) != 0 && ::mkdir(part.c_str(), 0700) != 0 &&
        errno != EEXIST) {
      if (error) *error = "'" + part + "': " + std::strerror(errno);
      return false;
    }
    if (at == std::string::npos) break;
  }
  // A plain file under this name gets through the loop, so the result is checked once more.
  if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    if (error) *error = "'" + dir + "' is not a folder";
    return false;
  }
  return true;
}

int OpenPrivateFile(const std::string& path, int flags) {
  return ::open(path.c_str(), flags | O_CREAT | O_CLOEXEC, 0600);
}

}  // namespace engine
