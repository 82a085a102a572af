/*
 * Mirrors the events GameAnalytics sends into one named storage item, as lines of JSON. Keep loads
 * the lines an earlier run left and sets taken_ to the current event count; at the end of a frame
 * OnPhase appends the events past that index, and Store rewrites the whole item. Until Keep has
 * been given a storage, OnPhase does nothing.
 */
#include "analytics/sdk/event_keeper.h"

#include "analytics/sdk/game_analytics.h"
#include "engine/log/log.h"

namespace sdk {

EventKeeper& EventKeeper::Get() {
  return engine::World::Current().Get<EventKeeper>();
}

void EventKeeper::Keep(std::unique_ptr<engine::ItemStorage> items, std::string name,
                       size_t maxEvents) {
  items_ = std::move(items);
  name_ = std::move(name);
  // A limit of 0 counts as 1, so the newest line is always kept.
  max_ = std::max<size_t>(maxEvents, 1);
  lines_.clear();
  if (items_) {
    const std::string text = items_->Get(name_).value_or("");
    // Blank lines are skipped and a last line without a newline still counts: "a\n\nb" gives the
    // lines a and b.
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      if (end > start) lines_.emplace_back(text.substr(start, end - start));
      start = end + 1;
    }
  }
  while (lines_.size() > max_) lines_.pop_front();
  // Only events sent from now on: the ones before were the desktop's or another run's.
  taken_ = GameAnalytics::Get().events().size();
}

void EventKeeper::OnPhase(engine::FramePhase phase) {
  if (phase != engine::FramePhase::EndOfFrame || !items_) return;
  const std::vector<AnalyticsEvent>& events = GameAnalytics::Get().events();
  // Without this a frame that sent nothing would still rewrite the item.
  if (taken_ == events.size()) return;
  for (; taken_ < events.size(); ++taken_) {
    lines_.push_back(events[taken_].ToJson().dump(-1, ' ', /*ensure_ascii=*/true,
                                                  nlohmann::json::error_handler_t::replace));
    if (lines_.size() > max_) lines_.pop_front();
  }
  Store();
}

void EventKeeper::Store() {
  std::string text;
  for (const std::string& l : lines_) text += l + '\n';
  if (items_->Set(name_, text)) {
    warned_ = false;
    return;
  }
  // Tried again with the next event; the lines stay in memory meanwhile.
  if (!warned_)
    engine::Log::Warning("GameAnalytics: " + items_->Where() + " refused the events ('" + name_ +
                         "'); keeping them in memory");
  warned_ = true;
}

}  // namespace sdk
