#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace GGame {

// Names one subscription, for removing it again.
struct HandlerId {
  int value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const HandlerId&) const = default;
};

// An ordered list of handlers. They run in subscription order; the same function added
// twice runs twice. Handlers added or removed while the list is being called take effect
// from the next call.
template <class... Args>
class Notification {
 public:
  using Handler = std::function<void(Args...)>;

  HandlerId Add(Handler h) {
    HandlerId id{++nextId_};
    handlers_.emplace_back(id, std::move(h));
    return id;
  }
  // Takes that one subscription away; an unknown id changes nothing.
  void Remove(HandlerId id) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
      if (it->first == id) {
        handlers_.erase(it);
        return;
      }
  }
  void Call(Args... args) const {
    auto copy = handlers_;
    for (auto& [id, h] : copy)
      if (h) h(args...);
  }
  size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

 private:
  std::vector<std::pair<HandlerId, Handler>> handlers_;
  int nextId_ = 0;
};

}  // namespace GGame
