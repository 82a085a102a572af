#pragma once
#include <string>

namespace engine {

// What the game writes for a player (the store, the analytics file, screenshots) is that
// player's alone: folders it creates are 0700 and files 0600, whatever the umask allows.

// Creates `dir` and any missing parent, each new one 0700; folders already there are left
// as they are. False with the reason in `error` when one cannot be made.
bool MakePrivateFolders(const std::string& dir, std::string* error = nullptr);
// open(2) of `path` with `flags` | O_CREAT | O_CLOEXEC and mode 0600 for a new file.
int OpenPrivateFile(const std::string& path, int flags);

}  // namespace engine
