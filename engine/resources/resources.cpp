/*
 * Turns asset paths into file names, file text or typed shared objects. File reads and typed loads
 * both pass the same path check before the disk or a loader is reached. Loaders sit in one
 * process-wide list, while loaded objects sit in a cache belonging to the current world, so a
 * typed load needs a current world and each world gets its own objects. A loader must be
 * registered before the first load that relies on it.
 */
#include "engine/resources/resources.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct LoaderEntry {
  std::type_index type;
  std::string prefix;
  std::function<std::shared_ptr<void>(const std::string&)> load;
};

std::vector<LoaderEntry>& Loaders() {
  // Built on the first call, so a registration made during static initialisation finds a ready
  // list whatever the order of the source files.
  static std::vector<LoaderEntry> loaders;
  return loaders;
}

struct ResourceCache : Service {
  // The type is part of the key because the stored pointer is untyped: one path loaded as two
  // types gives two entries, and each is cast back only to its own type.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> loaded;
};

std::string Printable(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '\0')
      out += "\\0";
    else
      out += c;
  }
  return out;
}

// Why `path` is refused, or null when it is fine.
const char* Refusal(std::string_view path) {
  if (path.empty()) return "empty";
  if (path.front() == '/') return "absolute";
  if (path.find('\\') != std::string_view::npos) return "backslash";
  if (path.find('\0') != std::string_view::npos) return "NUL character";
  // Walks segment by segment. "a/" is refused too: after the slash `start` equals the length, so
  // the last segment is empty.
  size_t start = 0;
  while (true) {
    size_t end = path.find('/', start);
    std::string_view seg = path.substr(start, end == std::string_view::npos ? end : end - start);
    if (seg.empty()) return "empty segment";
    if (seg == "..") return "'..' segment";
    if (seg == ".") return "'.' segment";
    if (end == std::string_view::npos) return nullptr;
    start = end + 1;
  }
}

bool CheckExtension(std::string_view ext) {
  if (ext.empty()) return true;
  // The explicit length 3 keeps the NUL in the search set; a plain literal would end before it.
  if (ext.front() == '.' && ext.find_first_of(std::string_view("/\\\0", 3)) == ext.npos)
    return true;
  Log::Error("Resources: refused extension '" + Printable(ext) + "'");
  return false;
}

}  // namespace

bool Resources::CheckPath(std::string_view path) {
  if (const char* why = Refusal(path)) {
    Log::Error("Resources: refused path '" + Printable(path) + "' (" + why + ")");
    return false;
  }
  return true;
}

std::optional<std::string> Resources::FullPath(std::string_view path, std::string_view extension) {
  if (!CheckPath(path) || !CheckExtension(extension)) return std::nullopt;
  return Platform::AssetsRoot() + "/" + std::string(path) + std::string(extension);
}

bool Resources::Exists(std::string_view path, std::string_view extension) {
  auto full = FullPath(path, extension);
  std::error_code ec;
  // With the error_code overload a file system error reads as "no such file" instead of throwing.
  return full && fs::is_regular_file(*full, ec);
}

std::optional<std::string> Resources::ReadText(std::string_view path, std::string_view extension) {
  auto full = FullPath(path, extension);
  std::error_code ec;
  if (!full || !fs::is_regular_file(*full, ec)) return std::nullopt;
  std::ifstream in(*full, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

void Resources::RegisterErased(std::type_index type, std::string prefix, ErasedLoader loader) {
  for (auto& e : Loaders()) {
    if (e.type == type && e.prefix == prefix) {
      e.load = std::move(loader);
      return;
    }
  }
  Loaders().push_back({type, std::move(prefix), std::move(loader)});
}

void Resources::Unregister(std::type_index type, const std::string& prefix) {
  std::erase_if(Loaders(),
                [&](const LoaderEntry& e) { return e.type == type && e.prefix == prefix; });
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, std::string_view path) {
  if (!CheckPath(path)) return nullptr;
  std::string key(path);
  auto& cache = World::Current().Get<ResourceCache>().loaded;
  if (auto it = cache.find({type, key}); it != cache.end()) return it->second;

  const LoaderEntry* best = nullptr;
  // For "Sprites/UI/knob" the prefix "Sprites/UI/" beats "Sprites/" and "". Ties cannot occur,
  // since registering an equal type and prefix replaces the entry.
  for (auto& e : Loaders())
    if (e.type == type && key.starts_with(e.prefix) &&
        (!best || e.prefix.size() > best->prefix.size()))
      best = &e;
  if (!best) {
    Log::Error("Resources: no loader for '" + key + "' as " + type.name());
    return nullptr;
  }
  auto load = best->load;  // the loader may register others while it runs
  auto loaded = load(key);
  // A miss is not kept: the file may appear later (tools, tests).
  if (loaded) cache.emplace(std::make_pair(type, key), loaded);
  return loaded;
}

void Resources::ClearCache() {
  // Drops only the cache's references; objects still held elsewhere live on.
  World::Current().Get<ResourceCache>().loaded.clear();
}

}  // namespace engine
