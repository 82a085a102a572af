#include "engine/prefs/regular_file_vfs.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <mutex>

namespace engine {
namespace {

sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_vfs;

int OpenRegular(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  // lstat, not stat: a link is refused as such. Opening a FIFO for reading would wait for a
  // writer forever, and SQLite opens its files without O_NONBLOCK.
  struct stat st;
  if (name && ::lstat(name, &st) == 0 && !S_ISREG(st.st_mode)) {
    file->pMethods = nullptr;  // nothing to close
    return SQLITE_CANTOPEN;
  }
  return g_base->xOpen(g_base, name, file, flags, outFlags);
}

}  // namespace

const char* RegularFileVfs() {
  static std::once_flag once;
  std::call_once(once, [] {
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs = *g_base;  // everything but opening is the platform's own
    g_vfs.zName = "windlass-regular-files";
    g_vfs.xOpen = OpenRegular;
    g_vfs.pNext = nullptr;
    sqlite3_vfs_register(&g_vfs, 0);
  });
  return g_vfs.zName;
}

}  // namespace engine
