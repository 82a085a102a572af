/*
 * Keeps typed preferences in memory and mirrors each change into a storage of named text items.
 * Opening the store loads the items under its prefix, and from then on reads are answered from
 * memory alone. A change updates the map, marks its key as pending and runs Flush, which encodes
 * and writes all pending keys; a refused key stays pending for the next Flush. Escape and Unescape
 * carry keys and strings through the storage, while Encode and Decode add and check the kind
 * letter.
 */
#include "engine/prefs/item_pref_store.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "engine/log/log.h"

namespace engine {
namespace {

// Length of the well-formed UTF-8 sequence starting at s[i], or 0 when there is none
// (stray continuation, overlong form, surrogate, past U+10FFFF, cut short).
size_t Utf8Length(std::string_view s, size_t i) {
  const auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char c = b(i);
  if (c < 0x80) return 1;
  size_t n = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
  // 0xC0 and 0xC1 are left out because they could only start overlong forms.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    // These narrower ranges shut out the special cases: after E0 or F0 a lower byte would be
    // overlong, after ED a higher one a surrogate, after F4 a higher one past U+10FFFF.
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  // Must come before the reads below, which would otherwise run past the end.
  if (i + n > s.size()) return 0;
  if (b(i + 1) < lo || b(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if (b(i + k) < 0x80 || b(i + k) > 0xBF) return 0;
  return n;
}

std::string Escape(std::string_view s) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // Length 0 sends a single byte to the %XX branch, and scanning resumes at the next one. "50%"
    // becomes "50%25" and a stray FF byte becomes "%FF".
    const size_t n = s[i] == '\0' || s[i] == '%' ? 0 : Utf8Length(s, i);
    if (n == 0) {
      const auto c = static_cast<unsigned char>(s[i++]);
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out.append(s.substr(i, n));
      i += n;
    }
  }
  return out;
}

// Accepts upper case only, the form Escape writes.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Unescape(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must be present: "%2" at the end fails.
    if (i + 2 >= s.size()) return std::nullopt;
    const int h = HexDigit(s[i + 1]), l = HexDigit(s[i + 2]);
    if (h < 0 || l < 0) return std::nullopt;
    out += static_cast<char>(h * 16 + l);
    i += 2;
  }
  return out;
}

std::string Encode(const PrefStore::Value& v) {
  if (auto* i = std::get_if<int>(&v)) return "i:" + std::to_string(*i);
  if (auto* f = std::get_if<float>(&v)) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(*f));  // enough to come back exact
    return std::string("f:") + buf;
  }
  return "s:" + Escape(std::get<std::string>(v));
}

// False when `text` is not a value of ours. (An out parameter: gcc 12 takes an optional
// variant holding a string for uninitialised under the sanitizers.)
bool Decode(std::string_view text, PrefStore::Value* out) {
  if (text.size() < 2 || text[1] != ':') return false;
  const std::string_view body = text.substr(2);
  switch (text[0]) {
    case 'i': {
      int v = 0;
      auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
      // The whole body must be one int: "7x", an empty body and a number out of range all fail.
      if (ec != std::errc() || end != body.data() + body.size() || body.empty()) return false;
      *out = v;
      return true;
    }
    case 'f': {
      // strtof needs a terminating NUL, which a string_view does not promise.
      const std::string s(body);
      char* end = nullptr;
      const float v = std::strtof(s.c_str(), &end);
      if (s.empty() || end != s.c_str() + s.size()) return false;
      *out = v;
      return true;
    }
    case 's':
      if (std::optional<std::string> s = Unescape(body)) {
        *out = std::move(*s);
        return true;
      }
      return false;
  }
  return false;
}

// Invariant between calls: a key outside pending_ has the same state in values_ and in the
// storage. A key in pending_ without a value stands for a removal still to be done.
class ItemPrefStore final : public PrefStore {
 public:
  ItemPrefStore(std::unique_ptr<ItemStorage> items, std::string prefix, std::string path)
      : items_(std::move(items)), prefix_(std::move(prefix)), path_(std::move(path)) {
    // Runs in the body, when all the members it uses, the maps included, are constructed.
    Load();
  }

  int GetInt(std::string_view key, int def) const override { return Get<int>(key, def); }
  float GetFloat(std::string_view key, float def) const override { return Get<float>(key, def); }
  std::string GetString(std::string_view key, std::string_view def) const override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    if (auto* s = std::get_if<std::string>(&it->second)) return *s;
    return std::string(def);
  }
  void SetInt(std::string_view key, int value) override { Set(key, value); }
  void SetFloat(std::string_view key, float value) override { Set(key, value); }
  void SetString(std::string_view key, std::string_view value) override {
    Set(key, std::string(value));
  }
  bool HasKey(std::string_view key) const override { return values_.contains(key); }
  void DeleteKey(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    // Must precede the erase, which destroys the key that it->first refers to.
    pending_.insert(it->first);
    values_.erase(it);
    Flush();
  }
  void DeleteAll() override {
    for (auto& [k, _] : values_) pending_.insert(k);
    values_.clear();
    Flush();
  }
  std::vector<std::pair<std::string, Value>> All() const override {
    return {values_.begin(), values_.end()};
  }
  std::string path() const override { return path_; }
  bool synced() const override { return pending_.empty(); }

 private:
  // A value of another kind reads as the default, with no conversion: GetFloat on a stored int 7
  // returns def.
  template <class T>
  T Get(std::string_view key, T def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto* v = std::get_if<T>(&it->second)) return *v;
    return def;
  }

  // The early return needs an equal value of the same kind and nothing pending; with any key
  // pending, even an unchanged value goes on to Flush and so retries the refused ones. A NaN never
  // equals itself and is written each time.
  void Set(std::string_view key, Value v) {
    auto it = values_.find(key);
    // Already in the storage: the profile writes its values back at every start.
    if (it != values_.end() && it->second == v && synced()) return;
    if (it == values_.end())
      it = values_.emplace(std::string(key), std::move(v)).first;
    else
      it->second = std::move(v);
    pending_.insert(it->first);
    Flush();
  }

  void Load() {
    // Items returns its own list, so setting and removing items in the loop does not disturb the
    // iteration.
    for (auto& [name, text] : items_->Items(prefix_)) {
      const std::string_view escapedKey = std::string_view(name).substr(prefix_.size());
      std::optional<std::string> key = Unescape(escapedKey);
      Value value;
      // The name must also be the one Flush would write. "%41" decodes to "A", but a change to "A"
      // goes to the item "A", so the two would compete for one key.
      if (key && Decode(text, &value) && Escape(*key) == escapedKey) {
        values_.emplace(std::move(*key), std::move(value));
        continue;
      }
      // Someone else's item, or a damaged one: kept where nothing of ours overwrites it.
      std::string aside = prefix_;
      // Without the slash the new name falls outside the prefix, so the next Load does not pick it
      // up again.
      if (aside.ends_with('/')) aside.pop_back();
      aside += ".broken/" + std::string(escapedKey);
      const bool kept = items_->Set(aside, text);
      // Removed only once the copy is stored, so a refusal loses nothing.
      if (kept) items_->Remove(name);
      Log::Error("Preferences: '" + name + "' in " + items_->Where() + " is not a value of ours (" +
                 (text.size() > 40 ? text.substr(0, 40) + "..." : text) + "); " +
                 (kept ? "kept it as '" + aside + "'" : "left it as it is") +
                 " and reading the default");
    }
  }

  // Hands every change not yet stored to the storage; refused ones stay pending.
  void Flush() {
    std::string refused;
    for (auto it = pending_.begin(); it != pending_.end();) {
      const std::string name = prefix_ + Escape(*it);
      auto v = values_.find(*it);
      bool ok = true;
      if (v == values_.end())
        items_->Remove(name);
      else
        ok = items_->Set(name, Encode(v->second));
      if (ok) {
        it = pending_.erase(it);
      } else {
        // Only the first refused key is named, giving one log line per Flush; the loop goes on,
        // since other keys may still be accepted.
        if (refused.empty()) refused = *it;
        ++it;
      }
    }
    if (!refused.empty())
      Log::Error("Preferences: " + items_->Where() + " refused '" + refused +
                 "' (full or switched off); the change is kept in memory and saved with the "
                 "next change");
  }

  std::unique_ptr<ItemStorage> items_;
  std::string prefix_;
  std::string path_;
  std::map<std::string, Value, std::less<>> values_;
  std::set<std::string, std::less<>> pending_;  // keys whose item differs from memory
};

}  // namespace

// `items` must not be null, as loading uses it at once; OpenLocalStorage can return null, so check
// its result first.
std::unique_ptr<PrefStore> OpenItemPrefStore(std::unique_ptr<ItemStorage> items, std::string prefix,
                                             std::string path) {
  return std::make_unique<ItemPrefStore>(std::move(items), std::move(prefix), std::move(path));
}

}  // namespace engine
