// The page's window.localStorage as item storage. Every call catches what the browser
// throws (storage switched off, quota exceeded) and reports it as a refusal.
#include <emscripten.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/prefs/item_storage.h"

namespace {

// clang-format off
// The bodies are JavaScript: no formatting, and no quotes or backslashes outside strings,
// which the C preprocessor would trip over.

// The matching items as a JSON array [name, value, name, value, ...] in memory from
// malloc; lone surrogates (which UTF-8 cannot carry) become U+FFFD first. Null when the
// storage cannot be read.
EM_JS(char*, windlass_storage_items, (const char* prefix), {
  try {
    const p = UTF8ToString(prefix);
    const s = window.localStorage;
    const out = [];
    const whole = t => {
      let w = "";
      for (let i = 0; i < t.length; ++i) {
        const c = t.charCodeAt(i);
        const pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < t.length &&
                     (t.charCodeAt(i + 1) & 0xFC00) === 0xDC00;
        if (pair) {
          w += t.substr(i, 2);
          ++i;
        } else {
          w += c >= 0xD800 && c <= 0xDFFF ? String.fromCharCode(0xFFFD) : t[i];
        }
      }
      return w;
    };
    for (let i = 0; i < s.length; ++i) {
      const k = s.key(i);
      if (k !== null && k.startsWith(p)) out.push(whole(k), whole(s.getItem(k) ?? ""));
    }
    const text = JSON.stringify(out);
    const size = lengthBytesUTF8(text) + 1;
    const ptr = _malloc(size);
    stringToUTF8(text, ptr, size);
    return ptr;
  } catch (e) {
    return 0;
  }
});

// The item's value in memory from malloc, or null when there is none.
EM_JS(char*, windlass_storage_get, (const char* name), {
  try {
    const v = window.localStorage.getItem(UTF8ToString(name));
    if (v === null) return 0;
    const size = lengthBytesUTF8(v) + 1;
    const ptr = _malloc(size);
    stringToUTF8(v, ptr, size);
    return ptr;
  } catch (e) {
    return 0;
  }
});

EM_JS(int, windlass_storage_set, (const char* name, const char* value), {
  try {
    window.localStorage.setItem(UTF8ToString(name), UTF8ToString(value));
    return 1;
  } catch (e) {
    return 0;
  }
});

EM_JS(void, windlass_storage_remove, (const char* name), {
  try {
    window.localStorage.removeItem(UTF8ToString(name));
  } catch (e) {
  }
});

EM_JS(int, windlass_storage_usable, (), {
  try {
    return window.localStorage && typeof window.localStorage.length === "number" ? 1 : 0;
  } catch (e) {
    return 0;
  }
});

// clang-format on

class LocalStorage final : public engine::ItemStorage {
 public:
  std::vector<std::pair<std::string, std::string>> Items(std::string_view prefix) const override {
    std::vector<std::pair<std::string, std::string>> out;
    char* text = windlass_storage_items(std::string(prefix).c_str());
    if (!text) return out;
    const nlohmann::json list = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    std::free(text);
    if (!list.is_array()) return out;
    for (size_t i = 0; i + 1 < list.size(); i += 2)
      if (list[i].is_string() && list[i + 1].is_string())
        out.emplace_back(list[i].get<std::string>(), list[i + 1].get<std::string>());
    return out;
  }
  std::optional<std::string> Get(std::string_view name) const override {
    char* v = windlass_storage_get(std::string(name).c_str());
    if (!v) return std::nullopt;
    std::string out(v);
    std::free(v);
    return out;
  }
  bool Set(std::string_view name, std::string_view value) override {
    return windlass_storage_set(std::string(name).c_str(), std::string(value).c_str()) != 0;
  }
  void Remove(std::string_view name) override {
    windlass_storage_remove(std::string(name).c_str());
  }
  std::string Where() const override { return "the browser's local storage"; }
};

}  // namespace

namespace engine {

std::unique_ptr<ItemStorage> OpenLocalStorage() {
  if (!windlass_storage_usable()) return nullptr;
  return std::make_unique<LocalStorage>();
}

}  // namespace engine
