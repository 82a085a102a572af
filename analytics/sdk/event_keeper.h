#pragma once
#include <deque>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/item_storage.h"

namespace sdk {

// Keeps the newest analytics events in named-item storage, one JSON object a line, so the
// browser build still has them after a reload (the page's debug link downloads them); the
// desktop writes its events file instead. The lines are ASCII, whatever the events hold.
class EventKeeper : public engine::Service {
 public:
  static constexpr size_t kDefaultMaxEvents = 500;

  // The current world's keeper.
  static EventKeeper& Get();

  // From now on the current world's events go to the item `name` of `items`, at most
  // `maxEvents` lines (the oldest go first); lines already there from earlier runs stay.
  void Keep(std::unique_ptr<engine::ItemStorage> items, std::string name,
            size_t maxEvents = kDefaultMaxEvents);
  const std::deque<std::string>& lines() const { return lines_; }

  // At the end of a frame that sent events they are added and the item rewritten.
  void OnPhase(engine::FramePhase phase) override;

 private:
  void Store();

  std::unique_ptr<engine::ItemStorage> items_;
  std::string name_;
  size_t max_ = kDefaultMaxEvents;
  std::deque<std::string> lines_;
  size_t taken_ = 0;  // events of GameAnalytics::events() already in lines_
  bool warned_ = false;
};

}  // namespace sdk
