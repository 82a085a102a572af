// In the browser the preference store lives in the page's local storage (no files last
// there). The store a path names is the items "windlass/<file name without extension>/".
#include <filesystem>

#include "engine/log/log.h"
#include "engine/prefs/item_pref_store.h"
#include "engine/prefs/pref_store.h"

namespace engine {

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path) {
  return Open(path, 0);
}

std::unique_ptr<PrefStore> PrefStore::Open(const std::string& path, int /*maxPages*/) {
  if (path != ":memory:") {
    if (std::unique_ptr<ItemStorage> items = OpenLocalStorage()) {
      const std::string prefix = "windlass/" + std::filesystem::path(path).stem().string() + "/";
      return OpenItemPrefStore(std::move(items), prefix, "localStorage:" + prefix);
    }
    Log::Warning(
        "Preferences: the page may not use the browser's local storage; keeping preferences "
        "in memory only");
  }
  return OpenItemPrefStore(std::make_unique<MemoryItemStorage>(), "", ":memory:");
}

}  // namespace engine
