/*
 * Stamps analytics events, keeps them in memory for the run and writes them out as lines of JSON;
 * it also delivers remote settings after a delay. The Add methods build an event and pass it to
 * Send, which puts it in both events_ and queue_; Flush empties queue_ into the events file.
 * Remote settings wait in remoteSource_ until OnPhase finds their time has come, copies them to
 * remoteValues_ and calls the handlers. Initialize has to come first: before it Send drops events
 * and the remote delay does not start.
 */
#include "analytics/sdk/game_analytics.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "analytics/build_settings.h"
#include "engine/core/json_text.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"

namespace sdk {
namespace {

bool IsHex(const std::string& s, size_t length) {
  if (s.size() != length) return false;
  // The cast is needed because isxdigit is undefined for the negative values a plain char can
  // hold.
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// A string comes back without its JSON quotes and anything else as JSON text, so "1" and 1 both
// give 1.
std::string JsonText(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

const char* ToString(ProgressionStatus s) {
  switch (s) {
    case ProgressionStatus::Start:
      return "Start";
    case ProgressionStatus::Complete:
      return "Complete";
    case ProgressionStatus::Fail:
      return "Fail";
  }
  return "";
}

const char* ToString(ResourceFlow f) {
  return f == ResourceFlow::Source ? "Source" : "Sink";
}

nlohmann::json AnalyticsEvent::ToJson() const {
  nlohmann::json j;
  j["seq"] = seq;
  j["kind"] = kind;
  if (kind == "design") {
    j["event_id"] = eventId;
  } else if (kind == "progression") {
    j["status"] = status;
    static const char* names[] = {"progression_01", "progression_02", "progression_03"};
    // With two names the progression_03 key is left out, not written empty.
    for (size_t i = 0; i < progression.size() && i < 3; ++i) j[names[i]] = progression[i];
  } else {
    // Any kind other than the two above is written with the resource fields.
    j["flow"] = flow;
    j["currency"] = currency;
    j["amount"] = amount;
    j["item_type"] = itemType;
    j["item_id"] = itemId;
  }
  j["custom_01"] = customDimension01;
  j["frame"] = frame;
  j["time"] = time;
  return j;
}

GameAnalytics& GameAnalytics::Get() {
  return engine::World::Current().Get<GameAnalytics>();
}

GameAnalytics::~GameAnalytics() {
  // The members are still alive in this body, so the last queued events can pass to file_ before
  // it is destroyed.
  Flush();
}

void GameAnalytics::SetKeys(std::string gameKey, std::string secretKey) {
  gameKey_ = std::move(gameKey);
  secretKey_ = std::move(secretKey);
  // Set even when the given keys are empty, so Initialize will not replace them from the build
  // settings.
  keysGiven_ = true;
}

bool GameAnalytics::HasValidKeys() const {
  return IsHex(gameKey_, 32) && IsHex(secretKey_, 40);
}

void GameAnalytics::Initialize() {
  if (!keysGiven_) {
    gameKey_ = build_settings::Text("analytics", "game_key");
    secretKey_ = build_settings::Text("analytics", "secret_key");
  }
  // The keys themselves never go to the log.
  if (!HasValidKeys())
    engine::Log::Warning("GameAnalytics: game key or secret key is missing or malformed");
  // Bad keys only cause the warning above; events are accepted all the same.
  initialized_ = true;
  engine::Log::Info("GameAnalytics: initialized");
  // Starts the delay of a source that was given before initialisation.
  ArmRemote();
}

void GameAnalytics::Send(AnalyticsEvent e) {
  if (!initialized_) {
    engine::Log::Warning("GameAnalytics: event before Initialize dropped: " + e.kind);
    return;
  }
  // Copied at sending, so a later change of the dimension leaves earlier events as they were.
  e.customDimension01 = customDimension01_;
  if (engine::World::HasCurrent()) {
    const engine::Time& t = engine::World::Current().time();
    e.frame = t.frameCount;
    e.time = t.unscaledTime;
  }
  // Counted after the check above, so a dropped event leaves no gap in the numbers.
  e.seq = ++seq_;
  events_.push_back(e);
  queue_.push_back(std::move(e));
}

void GameAnalytics::AddDesignEvent(const std::string& eventId) {
  AnalyticsEvent e;
  e.kind = "design";
  e.eventId = eventId;
  Send(std::move(e));
}

void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& p01,
                                        const std::string& p02) {
  AnalyticsEvent e;
  e.kind = "progression";
  e.status = ToString(status);
  e.progression = {p01, p02};
  Send(std::move(e));
}

void GameAnalytics::AddProgressionEvent(ProgressionStatus status, const std::string& p01,
                                        const std::string& p02, const std::string& p03) {
  AnalyticsEvent e;
  e.kind = "progression";
  e.status = ToString(status);
  e.progression = {p01, p02, p03};
  Send(std::move(e));
}

void GameAnalytics::AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                                     const std::string& itemType, const std::string& itemId) {
  AnalyticsEvent e;
  e.kind = "resource";
  e.flow = ToString(flow);
  e.currency = currency;
  e.amount = amount;
  e.itemType = itemType;
  e.itemId = itemId;
  Send(std::move(e));
}

void GameAnalytics::SetCustomDimension01(const std::string& value) {
  customDimension01_ = value;
}

std::string GameAnalytics::DefaultEventsPath() {
  std::string dir = engine::Platform::UserDataDir();
  return dir.empty() ? std::string() : dir + "/analytics.jsonl";
}

void GameAnalytics::SetEventsPath(std::string path) {
  // Events already queued belong to the old path and must go out before the switch. If the old
  // path is empty, EventsFile::Add discards them and they remain only in events_.
  Flush();
  eventsPath_ = path;
  file_.Open(std::move(path));
}

void GameAnalytics::Flush() {
  for (const AnalyticsEvent& e : queue_) file_.Add(engine::JsonText(e.ToJson()));
  queue_.clear();
  file_.Flush();
}

std::vector<AnalyticsEvent> GameAnalytics::TakeSinceMark() {
  // With mark_ at 3 and five events, this returns the fourth and fifth and moves the mark to 5; a
  // second call right after returns none.
  std::vector<AnalyticsEvent> out(events_.begin() + static_cast<std::ptrdiff_t>(mark_),
                                  events_.end());
  mark_ = events_.size();
  return out;
}

void GameAnalytics::SetRemoteSettings(std::map<std::string, std::string> values) {
  // Readers still get the old remoteValues_ until OnPhase delivers this source.
  remoteSource_ = std::move(values);
  // Once settings have been delivered, a new source is due at the next Input phase with no delay;
  // before that, the full delay starts again from now.
  if (remoteReady_)
    remoteDue_ = engine::World::HasCurrent() ? engine::World::Current().time().unscaledTime : 0;
  else
    ArmRemote();
}

bool GameAnalytics::LoadRemoteSettingsFile(const std::string& path) {
  std::ifstream in(path);
  // With exceptions off, bad JSON gives a discarded value, and a file that cannot be opened gives
  // null. Neither is an object, so the one check below catches both.
  nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    engine::Log::Warning("GameAnalytics: remote settings file unreadable: " + path);
    return false;
  }
  const nlohmann::json* values = &j;
  // The delay is read only beside a "settings" object; in a flat file "delay_seconds" is a setting
  // like the others.
  if (j.contains("settings") && j["settings"].is_object()) {
    values = &j["settings"];
    if (j.contains("delay_seconds") && j["delay_seconds"].is_number())
      remoteDelay_ = j["delay_seconds"].get<double>();
  }
  std::map<std::string, std::string> map;
  for (auto it = values->begin(); it != values->end(); ++it) map[it.key()] = JsonText(it.value());
  // Must follow the change of remoteDelay_, which the due time is worked out from.
  SetRemoteSettings(std::move(map));
  return true;
}

void GameAnalytics::ArmRemote() {
  if (!initialized_ || !remoteSource_ || remoteReady_) return;
  double now = engine::World::HasCurrent() ? engine::World::Current().time().unscaledTime : 0;
  // A negative delay counts as 0. At time 10 with a delay of 2 the settings are due at 12, and a
  // later SetRemoteDelay does not move that.
  remoteDue_ = now + std::max(0.0, remoteDelay_);
}

std::string GameAnalytics::GetRemoteConfigsValueAsString(const std::string& key,
                                                         const std::string& fallback) const {
  if (!remoteReady_) return fallback;
  auto it = remoteValues_.find(key);
  return it == remoteValues_.end() ? fallback : it->second;
}

int GameAnalytics::OnRemoteConfigsUpdated(std::function<void()> handler) {
  int id = nextHandler_++;
  handlers_[id] = std::move(handler);
  return id;
}

void GameAnalytics::RemoveRemoteConfigsHandler(int id) {
  handlers_.erase(id);
}

void GameAnalytics::OnPhase(engine::FramePhase phase) {
  if (phase == engine::FramePhase::Input && remoteDue_ && remoteSource_ &&
      engine::World::Current().time().unscaledTime >= *remoteDue_) {
    // Cleared before the handlers run, so a handler that calls SetRemoteSettings sets a new due
    // time that stays for the next Input phase.
    remoteDue_.reset();
    remoteValues_ = *remoteSource_;
    remoteReady_ = true;
    auto handlers = handlers_;  // a handler may unsubscribe
    // Handlers run in the order they were added. Since this is a copy, one removed during the
    // round still runs in it, and one added waits for the next delivery.
    for (auto& [id, h] : handlers)
      if (h) h();
  } else if (phase == engine::FramePhase::EndOfFrame) {
    Flush();
  }
}

}  // namespace sdk
