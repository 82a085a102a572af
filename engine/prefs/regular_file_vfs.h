#pragma once

namespace engine {

// The name of an SQLite VFS that opens nothing but regular files (and files it creates).
// A named pipe, folder, device or symbolic link at the store's place or at one of its
// companions (-journal, -wal, -shm) is refused with SQLITE_CANTOPEN instead of blocking the
// game inside open() or writing through the link. Registered on first use.
const char* RegularFileVfs();

}  // namespace engine
