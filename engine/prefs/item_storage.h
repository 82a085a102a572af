#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// A flat set of named text items that outlives the program: the browser's local storage.
// Names and values are valid UTF-8 without NUL characters (what a browser keeps exactly).
class ItemStorage {
 public:
  virtual ~ItemStorage() = default;
  // Every item whose name starts with `prefix`, with its value, in no particular order.
  virtual std::vector<std::pair<std::string, std::string>> Items(std::string_view prefix) const = 0;
  virtual std::optional<std::string> Get(std::string_view name) const = 0;
  // False when the storage refused the item (full, or switched off by the user); the item
  // is then as it was.
  virtual bool Set(std::string_view name, std::string_view value) = 0;
  virtual void Remove(std::string_view name) = 0;
  // Where the items are, for the log ("the browser's local storage").
  virtual std::string Where() const = 0;
};

// Items kept in memory only: the browser build's ":memory:" store, and tests.
class MemoryItemStorage : public ItemStorage {
 public:
  std::vector<std::pair<std::string, std::string>> Items(std::string_view prefix) const override;
  std::optional<std::string> Get(std::string_view name) const override;
  bool Set(std::string_view name, std::string_view value) override;
  void Remove(std::string_view name) override;
  std::string Where() const override { return "memory"; }

 protected:
  std::map<std::string, std::string, std::less<>> items_;
};

// The page's local storage in the browser build. Null elsewhere, and when the page may not
// use it (storage switched off, some private modes).
std::unique_ptr<ItemStorage> OpenLocalStorage();

}  // namespace engine
