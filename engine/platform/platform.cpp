/*
 * Connects the game to the desktop or browser it runs in: vibration, opening addresses, and
 * finding the folders for user data, pictures and assets. The counters and settings sit in one
 * service of the current world, so those calls need a world; the folder lookups use only the
 * environment, the password database and the file system. Each folder lookup tries its sources in
 * a fixed order and takes the first usable one, with UserPicturesDir ending at UserDataDir.
 */
#include "engine/platform/platform.h"

#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <thread>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/private_files.h"
#ifdef __EMSCRIPTEN__
#include "engine/platform/web/browser_vibrate.h"
#endif

extern char** environ;

namespace engine {
namespace {

struct PlatformService : Service {
  int vibrations = 0;
  bool openEnabled = false;
  std::vector<std::string> urls;
  std::string appId = "com.windlass.game";
};

PlatformService& Svc() {
  return World::Current().Get<PlatformService>();
}

std::string EnvPath(const char* name) {
  const char* v = std::getenv(name);
  // Relative values are ignored, as the XDG rules ask.
  return (v && v[0] == '/') ? std::string(v) : std::string();
}

// Falls back to the password database when HOME is unset or relative; empty when that has no
// absolute path either.
std::string HomeDir() {
  std::string home = EnvPath("HOME");
  if (!home.empty()) return home;
  if (passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') return pw->pw_dir;
  return {};
}

#ifndef WINDLASS_ASSETS_FROM_BIN
#define WINDLASS_ASSETS_FROM_BIN "../share/windlass/assets"
#endif

std::string ExecutableDir() {
  std::error_code ec;
  // The link names the running program itself, so the result does not depend on the working
  // directory.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}

// The cast to unsigned lets bytes from 0x80 up pass; as negative chars they would count as control
// characters.
bool IsWebAddress(std::string_view url) {
  if (!(url.starts_with("http://") || url.starts_with("https://"))) return false;
  for (char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
  return true;
}

void Spawn(const std::string& url) {
  char prog[] = "xdg-open";
  // argv wants writable strings, hence the copy, which lives until the spawn call has returned.
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns its error code directly, so the message is built from rc, not errno.
  if (int rc = posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ); rc != 0) {
    Log::Error("OpenURL: could not start xdg-open: " +
               std::error_code(rc, std::generic_category()).message());
    return;
  }
  // Reap the helper without blocking the frame loop.
  std::thread([pid] {
    // The pid is captured by value because this thread outlives the call. An unreaped child would
    // stay behind as a zombie.
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
}

}  // namespace

void Platform::Vibrate() {
  World& w = World::Current();
  ++w.Get<PlatformService>().vibrations;
  if (w.device().os == OperatingSystem::Desktop) Log::Info("Vibrate");
#ifdef __EMSCRIPTEN__
  BrowserVibrate({0, 400});  // about a phone's default buzz
#endif
}

int Platform::vibrateCount() {
  return Svc().vibrations;
}

// The address is recorded and logged before the checks, so openedURLs also lists those refused or
// not opened.
void Platform::OpenURL(std::string_view url) {
  PlatformService& s = Svc();
  s.urls.emplace_back(url);
  Log::Info("OpenURL: " + std::string(url));
  if (!s.openEnabled) return;
  if (!IsWebAddress(url)) {
    Log::Warning("OpenURL: refused, not a web address: " + std::string(url));
    return;
  }
  Spawn(std::string(url));
}

void Platform::SetOpenURLEnabled(bool enabled) {
  Svc().openEnabled = enabled;
}
// The reference is to the live list: a later OpenURL may reallocate it and invalidate iterators
// and references to its elements.
const std::vector<std::string>& Platform::openedURLs() {
  return Svc().urls;
}

std::string Platform::ApplicationIdentifier() {
  return Svc().appId;
}
void Platform::SetApplicationIdentifier(std::string id) {
  Svc().appId = std::move(id);
}

std::string Platform::UserDataDir() {
  std::string base = EnvPath("XDG_DATA_HOME");
  if (base.empty()) {
    std::string home = HomeDir();
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  std::string dir = base + "/windlass";
  MakePrivateFolders(dir);  // the player's own (0700); a failure shows when it is used
  return dir;
}

std::string Platform::AssetsRoot() {
  // Taken as given, relative or not, without checking that it exists; an empty value counts as
  // unset.
  if (const char* env = std::getenv("WINDLASS_ASSETS"); env && *env) return env;
  // An installed game, or a copy of the installed tree moved anywhere, uses the assets
  // installed beside it; only a program in a build tree falls back to the sources.
  static const std::string installed =
      (std::filesystem::path(ExecutableDir()) / WINDLASS_ASSETS_FROM_BIN)
          .lexically_normal()
          .string();
  // With an error code is_directory does not throw, and a failed lookup reads as "no such folder".
  std::error_code ec;
  if (std::filesystem::is_directory(installed, ec)) return installed;
#ifdef WINDLASS_ASSETS_DIR
  if (std::filesystem::is_directory(WINDLASS_ASSETS_DIR, ec)) return WINDLASS_ASSETS_DIR;
#endif
  return installed;
}

// With home "/home/me", the line XDG_PICTURES_DIR="$HOME/Pics/" gives "/home/me/Pics". A malformed
// line is skipped and leaves an earlier good one in force.
std::string Platform::ParseUserDir(std::string_view text, std::string_view name,
                                   const std::string& home) {
  const std::string key = "XDG_" + std::string(name) + "_DIR=";
  std::string found;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then passes the end and stops the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    while (!line.empty() && (line.front() == ' ' || line.front() == '\t')) line.remove_prefix(1);
    if (!line.starts_with(key)) continue;
    line.remove_prefix(key.size());
    // Only the two forms the desktop writes, quoted; a shell would read the last one set.
    if (line.size() < 2 || line.front() != '"') continue;
    std::string value;
    bool closed = false;
    for (size_t i = 1; i < line.size(); ++i) {
      // A backslash makes the next character literal, so an escaped quote does not end the value.
      if (line[i] == '\\' && i + 1 < line.size()) {
        value += line[++i];
      } else if (line[i] == '"') {
        closed = true;
        break;
      } else {
        value += line[i];
      }
    }
    if (!closed) continue;
    if (value.starts_with("$HOME")) {
      if (home.empty()) continue;
      value = home + value.substr(5);
    } else if (!value.starts_with("/")) {
      continue;
    }
    // No early return: later lines overwrite this. Trailing slashes are then dropped, but a lone
    // "/" stays.
    found = value;
  }
  while (found.size() > 1 && found.back() == '/') found.pop_back();
  return found;
}

std::string Platform::UserPicturesDir() {
  const std::string home = HomeDir();
  std::string config = EnvPath("XDG_CONFIG_HOME");
  if (config.empty() && !home.empty()) config = home + "/.config";
  if (!config.empty()) {
    std::ifstream in(config + "/user-dirs.dirs");
    std::stringstream text;
    // A file that cannot be opened adds nothing, so the parser sees empty text and the next source
    // is tried.
    text << in.rdbuf();
    if (std::string pics = ParseUserDir(text.str(), "PICTURES", home); !pics.empty()) return pics;
  }
  if (std::string pics = EnvPath("XDG_PICTURES_DIR"); !pics.empty()) return pics;
  if (!home.empty()) {
    std::error_code ec;
    if (std::filesystem::is_directory(home + "/Pictures", ec)) return home + "/Pictures";
  }
  return UserDataDir();
}

}  // namespace engine
