/*
 * Implements the item storage over a sorted in-memory map, and supplies the null OpenLocalStorage
 * for builds outside the browser.
 */
#include "engine/prefs/item_storage.h"

namespace engine {

std::vector<std::pair<std::string, std::string>> MemoryItemStorage::Items(
    std::string_view prefix) const {
  std::vector<std::pair<std::string, std::string>> out;
  // Sorted order puts names sharing a prefix side by side, so the scan stops at the first
  // mismatch; an empty prefix yields everything.
  for (auto it = items_.lower_bound(prefix); it != items_.end() && it->first.starts_with(prefix);
       ++it)
    out.emplace_back(it->first, it->second);
  return out;
}

std::optional<std::string> MemoryItemStorage::Get(std::string_view name) const {
  auto it = items_.find(name);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

bool MemoryItemStorage::Set(std::string_view name, std::string_view value) {
  items_.insert_or_assign(std::string(name), std::string(value));
  return true;
}

// Removing an absent name does nothing.
void MemoryItemStorage::Remove(std::string_view name) {
  if (auto it = items_.find(name); it != items_.end()) items_.erase(it);
}

#ifndef __EMSCRIPTEN__
std::unique_ptr<ItemStorage> OpenLocalStorage() {
  return nullptr;
}
#endif

}  // namespace engine
