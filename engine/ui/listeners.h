#pragma once
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Names one added listener so it can be removed again.
struct ListenerId {
  uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const ListenerId&) const = default;
};

// An ordered list of callbacks (button clicks, animation ends). A listener added twice is
// called twice. Listeners added or removed while the list is being invoked take effect
// from the next invocation; a removed one is not called any more in the running one.
template <class... Args>
class Listeners {
 public:
  using Fn = std::function<void(Args...)>;

  ListenerId AddListener(Fn fn) {
    ListenerId id{next_++};
    entries_.push_back({id, std::move(fn)});
    return id;
  }
  // False when the id names no listener of this list.
  bool RemoveListener(ListenerId id) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
      if (it->id == id) {
        entries_.erase(it);
        return true;
      }
    return false;
  }
  void RemoveAllListeners() { entries_.clear(); }
  size_t count() const { return entries_.size(); }

  void Invoke(Args... args) {
    std::vector<Entry> snapshot = entries_;
    for (const Entry& e : snapshot) {
      if (!Contains(e.id)) continue;
      e.fn(args...);
    }
  }

 private:
  struct Entry {
    ListenerId id;
    Fn fn;
  };
  bool Contains(ListenerId id) const {
    for (const Entry& e : entries_)
      if (e.id == id) return true;
    return false;
  }
  std::vector<Entry> entries_;
  uint64_t next_ = 1;
};

}  // namespace engine
