#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "analytics/sdk/events_file.h"
#include "engine/core/world.h"

// A desktop stand-in for the analytics service's SDK: it queues events and writes them one
// JSON object a line to an events file, and serves remote settings from a local source.
namespace sdk {

enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
const char* ToString(ProgressionStatus s);  // "Start", "Complete", "Fail"
const char* ToString(ResourceFlow f);       // "Source", "Sink"

struct AnalyticsEvent {
  std::string kind;                              // "design", "progression" or "resource"
  std::string eventId;                           // design
  std::string status;                            // progression
  std::vector<std::string> progression;          // progression 01, 02[, 03]
  std::string flow, currency, itemType, itemId;  // resource
  float amount = 0;                              // resource
  std::string customDimension01;
  int64_t frame = 0;
  double time = 0;  // real seconds since the run started
  int64_t seq = 0;  // order of sending, from 1

  nlohmann::json ToJson() const;
};

class GameAnalytics : public engine::Service {
 public:
  // The current world's SDK.
  static GameAnalytics& Get();
  ~GameAnalytics() override;

  // Starts the SDK with the game key and secret key of the build settings (section
  // "analytics") unless SetKeys gave others. The keys are kept for the service only.
  void Initialize();
  bool initialized() const { return initialized_; }
  void SetKeys(std::string gameKey, std::string secretKey);
  // The kept keys, for the transport; no log, dump or events file carries them.
  bool HasValidKeys() const;

  void AddDesignEvent(const std::string& eventId);
  void AddProgressionEvent(ProgressionStatus status, const std::string& p01,
                           const std::string& p02);
  void AddProgressionEvent(ProgressionStatus status, const std::string& p01, const std::string& p02,
                           const std::string& p03);
  void AddResourceEvent(ResourceFlow flow, const std::string& currency, float amount,
                        const std::string& itemType, const std::string& itemId);
  void SetCustomDimension01(const std::string& value);
  const std::string& customDimension01() const { return customDimension01_; }

  // Events file: one JSON object a line, appended, rotated at a bounded size (EventsFile).
  // Empty keeps events in memory only.
  void SetEventsPath(std::string path);
  const std::string& eventsPath() const { return eventsPath_; }
  // analytics.jsonl in the user's data folder; empty (memory only) when there is none.
  static std::string DefaultEventsPath();
  // Writes queued events now (otherwise done at the end of every frame).
  void Flush();

  // Every event sent this run, and the ones sent since the last TakeSinceMark (for dumps).
  const std::vector<AnalyticsEvent>& events() const { return events_; }
  std::vector<AnalyticsEvent> TakeSinceMark();

  // Remote settings. A source (values or a file) must be given, and the delay (real seconds,
  // counted from Initialize or from the source being given, whichever is later) must pass
  // before they are ready; readiness and every later delivery fire the update handlers.
  void SetRemoteSettings(std::map<std::string, std::string> values);
  // A JSON file: {"delay_seconds": 2, "settings": {"show_ad": "1", ...}} or a flat object of
  // settings. False (and logged) when unreadable.
  bool LoadRemoteSettingsFile(const std::string& path);
  void SetRemoteDelay(double seconds) { remoteDelay_ = seconds; }
  // The source given (none yet: nothing) and its delay, as a recording writes them down.
  const std::optional<std::map<std::string, std::string>>& remoteSource() const {
    return remoteSource_;
  }
  double remoteDelay() const { return remoteDelay_; }
  bool IsRemoteConfigsReady() const { return remoteReady_; }
  // The value as text, or `fallback` when absent or not ready.
  std::string GetRemoteConfigsValueAsString(const std::string& key,
                                            const std::string& fallback) const;
  int OnRemoteConfigsUpdated(std::function<void()> handler);
  void RemoveRemoteConfigsHandler(int id);

  void OnPhase(engine::FramePhase phase) override;

 private:
  void Send(AnalyticsEvent e);
  void ArmRemote();

  bool initialized_ = false;
  std::string gameKey_, secretKey_;
  bool keysGiven_ = false;
  std::string customDimension01_;
  std::vector<AnalyticsEvent> events_;
  size_t mark_ = 0;
  std::vector<AnalyticsEvent> queue_;
  std::string eventsPath_;
  EventsFile file_;
  int64_t seq_ = 0;

  std::optional<std::map<std::string, std::string>> remoteSource_;
  std::map<std::string, std::string> remoteValues_;
  double remoteDelay_ = 0;
  std::optional<double> remoteDue_;
  bool remoteReady_ = false;
  std::map<int, std::function<void()>> handlers_;
  int nextHandler_ = 1;
};

}  // namespace sdk
