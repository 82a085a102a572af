/*
 * Keeps named values in memory and mirrors them into the preference store. The scalar setters
 * cache, store and then notify, and Init goes through the same setter, so loading also writes the
 * value back and calls the handlers. The list type splits this: SetValue only caches and notifies,
 * while Save encodes, stores and notifies.
 */
#include "framework/attr_value.h"

#include <cstdint>
#include <limits>
#include <optional>

#include "engine/prefs/pref_store.h"

namespace GGame {

namespace {

engine::PrefStore& Store() {
  return engine::Prefs::Store();
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// A trimmed piece with one optional sign and at least one decimal digit, inside int32.
std::optional<int> ParsePiece(std::string_view s) {
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    v = v * 10 + (c - '0');
    // Testing after each digit keeps v far from int64 overflow however long the input is. One past
    // the int maximum, 2147483648, is let through here because it is valid after a minus sign; the
    // range check below rejects it without one.
    if (v > int64_t{std::numeric_limits<int>::max()} + 1) return std::nullopt;
  }
  if (negative) v = -v;
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
    return std::nullopt;
  return static_cast<int>(v);
}

}  // namespace

void IntAttrValue::SetValue(int v) {
  m_value = v;
  // The store is written before the handlers run, so a handler that reads it finds the new value.
  Store().SetInt(Name, v);
  onChanged.Call(v);
}

void IntAttrValue::Init() {
  SetValue(Store().GetInt(Name, Default));
}

void BoolAttrValue::SetValue(bool v) {
  m_value = v;
  Store().SetInt(Name, v ? 1 : 0);
  onChanged.Call(v);
}

void BoolAttrValue::Init() {
  SetValue(Store().GetInt(Name, Default ? 1 : 0) != 0);
}

void StringAttrValue::SetValue(std::string v) {
  m_value = std::move(v);
  Store().SetString(Name, m_value);
  onChanged.Call(m_value);
}

void StringAttrValue::Init() {
  SetValue(Store().GetString(Name, Default));
}

std::string IntListAttrValue::Encode(const std::vector<int>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (i) out += '|';
    out += std::to_string(list[i]);
  }
  return out;
}

std::vector<int> IntListAttrValue::Decode(std::string_view text) {
  std::vector<int> out;
  while (true) {
    size_t bar = text.find('|');
    std::string_view piece = Trim(text.substr(0, bar));
    // Blank pieces vanish but malformed ones keep their place as 0: "3| x ||-2" gives 3, 0, -2.
    if (!piece.empty()) out.push_back(ParsePiece(piece).value_or(0));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return out;
}

void IntListAttrValue::SetValue(std::vector<int> list) {
  m_value = std::move(list);
  onChanged.Call(m_value);
}

void IntListAttrValue::Init() {
  m_value.clear();
  m_value = Decode(Store().GetString(Name, Default));
  Save();
}

void IntListAttrValue::Add(int v) {
  m_value.push_back(v);
  Save();
}

void IntListAttrValue::Remove(int v) {
  for (auto it = m_value.begin(); it != m_value.end(); ++it)
    if (*it == v) {
      // Erasing invalidates the iterator, so the loop must end here; later duplicates stay in the
      // list.
      m_value.erase(it);
      break;
    }
  Save();
}

void IntListAttrValue::Clear() {
  m_value.clear();
  Save();
}

void IntListAttrValue::Save() {
  Store().SetString(Name, Encode(m_value));
  onChanged.Call(m_value);
}

}  // namespace GGame
