/*
 * Reads the JSON settings for the viewer, the ad durations and each network's fill rules.
 * ParseAdBehaviour is lenient: it lays the values it accepts over a given base and keeps the base
 * for the rest. CheckAdBehaviour is strict: it changes nothing and returns the first problem as
 * text, or an empty string. Neither calls the other, so a new key has to be added to both.
 */
#include "ads/sdk/ad_behaviour.h"

#include <cstdlib>
#include <fstream>

#include "analytics/build_settings.h"
#include "engine/log/log.h"

namespace sdk {
namespace {

// Accepts a boolean or one of four exact lower-case words; anything else, such as "Yes" or 1, logs
// a warning and keeps `def`.
bool ReadFill(const nlohmann::json& v, bool def) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    if (s == "yes" || s == "true") return true;
    if (s == "no" || s == "false") return false;
  }
  engine::Log::Warning("Ad behaviour: bad fill value " + v.dump());
  return def;
}

// Changes only the keys that are present, so a partial rule keeps the other value it had.
void ApplyRule(const nlohmann::json& j, FillRule& r) {
  if (!j.is_object()) return;
  if (j.contains("fill")) r.fill = ReadFill(j["fill"], r.fill);
  // A negative time becomes 0, so -2 loads without delay; a value that is not a number is skipped
  // without a warning.
  if (j.contains("load_seconds") && j["load_seconds"].is_number())
    r.loadSeconds = std::max(0.0f, j["load_seconds"].get<float>());
}

void ApplyNetwork(const nlohmann::json& j, NetworkBehaviour& n) {
  if (!j.is_object()) return;
  if (j.contains("supported") && j["supported"].is_boolean()) n.supported = j["supported"];
  if (j.contains("banner")) ApplyRule(j["banner"], n.banner);
  if (j.contains("interstitial")) ApplyRule(j["interstitial"], n.interstitial);
  if (j.contains("rewarded")) ApplyRule(j["rewarded"], n.rewarded);
}

}  // namespace

const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "Banner";
    case AdFormat::Interstitial:
      return "Interstitial";
    case AdFormat::Rewarded:
      return "Rewarded video";
  }
  // Reached only if the value is none of the three named formats.
  return "";
}

FillRule& NetworkBehaviour::For(AdFormat f) {
  return f == AdFormat::Banner ? banner : f == AdFormat::Interstitial ? interstitial : rewarded;
}
const FillRule& NetworkBehaviour::For(AdFormat f) const {
  // The other overload only picks a member and changes nothing, so casting const away here leaves
  // the object as it was.
  return const_cast<NetworkBehaviour*>(this)->For(f);
}

// A name with no entry gets a shared default object. It is static, so the returned reference stays
// valid, and find leaves the map unchanged.
const NetworkBehaviour& AdBehaviour::Network(const std::string& name) const {
  static const NetworkBehaviour kDefault;
  auto it = networks.find(name);
  return it == networks.end() ? kDefault : it->second;
}

// Works on its own copy of the base and returns it, so the caller's object changes only if the
// result is assigned back.
AdBehaviour ParseAdBehaviour(const nlohmann::json& j, AdBehaviour b) {
  if (!j.is_object()) return b;
  if (j.contains("viewer") && j["viewer"].is_string()) {
    const std::string v = j["viewer"];
    if (v == "finish")
      b.viewer = Viewer::Finish;
    else if (v == "close")
      b.viewer = Viewer::Close;
    else if (v == "wait")
      b.viewer = Viewer::Wait;
    else
      engine::Log::Warning("Ad behaviour: unknown viewer " + v);
  }
  // Pairs each key with the field it fills, so both durations go through the same range check.
  for (auto [key, into] : {std::pair{"interstitial_seconds", &b.interstitialSeconds},
                           std::pair{"rewarded_seconds", &b.rewardedSeconds}}) {
    if (!j.contains(key) || !j[key].is_number()) continue;
    const double v = j[key].get<double>();
    // Checked as a double before narrowing to float. Both ends are allowed: 0 and 3600 are stored,
    // while 4000 is logged and the earlier value kept.
    if (v >= 0 && v <= AdBehaviour::kMostSeconds)
      *into = static_cast<float>(v);
    else
      engine::Log::Warning(std::string("Ad behaviour: ") + key + " " + j[key].dump() +
                           " is not 0 to 3600 seconds; kept " + std::to_string(*into));
  }
  // Networks may sit under "networks" or at the top level. If "networks" is present it is the only
  // place read, and network keys beside it have no effect.
  const nlohmann::json& nets = j.contains("networks") ? j["networks"] : j;
  // Indexing the map creates a missing entry with default values, which the JSON then overrides
  // key by key.
  for (const char* name : {"admob", "audience", "unity"})
    if (nets.contains(name)) ApplyNetwork(nets[name], b.networks[name]);
  return b;
}

namespace {

// `at` is the path so far, and errors extend it: "ads.admob.banner" becomes
// "ads.admob.banner.fill". An empty result means the rule is valid.
std::string CheckRule(const nlohmann::json& j, const std::string& at) {
  if (!j.is_object()) return at + ": must be an object";
  for (auto& [k, v] : j.items()) {
    if (k == "fill") {
      const bool ok = v.is_boolean() ||
                      (v.is_string() && (v == "yes" || v == "no" || v == "true" || v == "false"));
      if (!ok) return at + ".fill: must be true, false, \"yes\" or \"no\"";
    } else if (k == "load_seconds") {
      // Refuses a negative time, where ApplyRule would raise it to 0.
      if (!v.is_number() || v.get<double>() < 0)
        return at + ".load_seconds: must be a number of seconds, 0 or more";
    } else {
      return at + ": unknown key '" + k + "'";
    }
  }
  return {};
}

std::string CheckNetwork(const nlohmann::json& j, const std::string& name, const std::string& at) {
  if (!j.is_object()) return at + ": must be an object";
  for (auto& [k, v] : j.items()) {
    if (k == "banner" || k == "interstitial" || k == "rewarded") {
      if (std::string f = CheckRule(v, at + "." + k); !f.empty()) return f;
    } else if (k == "supported" && name == "unity") {
      if (!v.is_boolean()) return at + ".supported: must be true or false";
    } else {
      return at + ": unknown key '" + k + "'";
    }
  }
  return {};
}

bool IsNetwork(const std::string& k) {
  return k == "admob" || k == "audience" || k == "unity";
}

}  // namespace

std::string CheckAdBehaviour(const nlohmann::json& j, const std::string& at) {
  if (!j.is_object()) return at + ": must be an object";
  for (auto& [k, v] : j.items()) {
    std::string f;
    if (k == "viewer") {
      // A value that is not a string equals none of these words, so it fails here without a
      // separate type check.
      if (!(v == "finish" || v == "close" || v == "wait"))
        f = at + ".viewer: must be \"finish\", \"close\" or \"wait\"";
    } else if (k == "interstitial_seconds" || k == "rewarded_seconds") {
      if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= AdBehaviour::kMostSeconds))
        f = at + "." + k + ": must be a number of seconds, 0 to 3600";
    } else if (IsNetwork(k)) {
      f = CheckNetwork(v, k, at + "." + k);
    } else if (k == "networks" && v.is_object()) {
      for (auto& [n, nv] : v.items()) {
        f = IsNetwork(n) ? CheckNetwork(nv, n, at + ".networks." + n)
                         : at + ".networks: unknown network '" + n + "'";
        // Leaves only the inner loop; the check after the branches returns the message, so the
        // first error is the one reported.
        if (!f.empty()) break;
      }
    } else {
      f = at + ": unknown key '" + k + "'";
    }
    if (!f.empty()) return f;
  }
  return {};
}

AdBehaviour LoadAdBehaviourFile(const std::string& path, AdBehaviour base) {
  std::ifstream in(path);
  // With exceptions off, malformed text gives a discarded value and a missing file gives null.
  // Neither is an object, so both take the warning path below and the base is returned unchanged.
  nlohmann::json j = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
  if (!j.is_object()) {
    engine::Log::Warning("Ad behaviour file unreadable: " + path);
    return base;
  }
  return ParseAdBehaviour(j, std::move(base));
}

std::string DefaultAdBehaviourPath() {
  std::string settings = build_settings::Path();  // .../config/build-settings.json
  // Swaps the file name and keeps the folder: "config/build-settings.json" gives
  // "config/ad-networks.json". Without a slash, rfind returns npos, adding 1 wraps to 0, and the
  // result is the bare file name.
  return settings.substr(0, settings.rfind('/') + 1) + "ad-networks.json";
}

}  // namespace sdk
