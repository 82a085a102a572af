/*
 * Turns the JSON skin catalogue into SkinInfo records and puts a skin's sprite, materials and
 * effect colour on the objects given. ParseSkinCatalogue checks the document's outline, then
 * passes each list entry to ReadRecord, which pulls the fields through a RecordReader. A faulty
 * entry is logged and dropped while the others are kept. Paths and the colour stay as text in the
 * record: resources are loaded and the colour is parsed again when the skin is applied.
 */
#include "ui/skin_info.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <set>
#include <utility>

#include "engine/gfx/particle_system.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/sprite_renderer.h"
#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace {

struct NamedColor {
  const char* name;
  engine::Color color;
};

// The usual names of HTML-ish colour pickers; "grey" and "gray" both work.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {1, 0, 0}},
    {"cyan", {0, 1, 1}},
    {"blue", {0, 0, 1}},
    {"darkblue", {0, 0, 160 / 255.f}},
    {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f}},
    {"purple", {128 / 255.f, 0, 128 / 255.f}},
    {"yellow", {1, 1, 0}},
    {"lime", {0, 1, 0}},
    {"fuchsia", {1, 0, 1}},
    {"white", {1, 1, 1}},
    {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f}},
    {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f}},
    {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f}},
    {"black", {0, 0, 0}},
    {"orange", {1, 165 / 255.f, 0}},
    {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f}},
    {"maroon", {128 / 255.f, 0, 0}},
    {"green", {0, 128 / 255.f, 0}},
    {"olive", {128 / 255.f, 128 / 255.f, 0}},
    {"navy", {0, 0, 128 / 255.f}},
    {"teal", {0, 128 / 255.f, 128 / 255.f}},
    {"aqua", {0, 1, 1}},
    {"magenta", {1, 0, 1}},
}};

// An empty text passes too; ParseHtmlColor turns a lone "#" away by its length.
bool IsHex(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isxdigit(c); });
}

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Keys of a record, in the order of the record's fields.
constexpr std::array<const char*, 9> kKeys{"SkinId",       "SkinSprite",  "HolePart2Mat",
                                           "HolePart4Mat", "SuccFxColor", "IsChest",
                                           "CanVideoGot",  "Price",       "IsUnlock"};
// The highest id accepted, itself included.
constexpr int kMaxSkinId = 9999;

// Reads typed fields from one record. Each getter returns false after logging a fault; an absent
// optional field returns true and leaves the output untouched, so the default in SkinInfo stands.
// The record is held by reference and must outlive the reader.
class RecordReader {
 public:
  RecordReader(const nlohmann::json& rec, std::string where)
      : rec_(rec), where_(std::move(where)) {}

  bool Int(const char* key, int& out, bool required) {
    auto it = rec_.find(key);
    if (it == rec_.end()) return !required || Fail(std::string("missing \"") + key + "\"");
    if (!it->is_number_integer()) return Fail(std::string("\"") + key + "\" is not a whole number");
    // Taken as 64 bits so the range check comes before the narrowing to int: 3000000000 is
    // reported as out of range instead of being cut down. An unsigned value too big even for this
    // turns negative and fails the same check.
    const auto v = it->get<int64_t>();
    if (v < 0 || v > (std::string_view(key) == "SkinId" ? kMaxSkinId : 1000000000))
      return Fail(std::string("\"") + key + "\" is out of range: " + std::to_string(v));
    out = static_cast<int>(v);
    return true;
  }
  bool Bool(const char* key, bool& out) {
    auto it = rec_.find(key);
    if (it == rec_.end()) return true;
    if (!it->is_boolean()) return Fail(std::string("\"") + key + "\" is not true or false");
    out = it->get<bool>();
    return true;
  }
  bool Text(const char* key, std::string& out, bool required) {
    auto it = rec_.find(key);
    if (it == rec_.end()) return !required || Fail(std::string("missing \"") + key + "\"");
    if (!it->is_string()) return Fail(std::string("\"") + key + "\" is not a text");
    out = it->get<std::string>();
    return true;
  }
  // A resource path that stays inside the assets folder.
  bool Path(const char* key, std::string& out) {
    if (!Text(key, out, true)) return false;
    if (!engine::Resources::CheckPath(out))
      return Fail(std::string("\"") + key + "\" is not a path inside the assets: \"" + out + "\"");
    return true;
  }
  // Returns false every time, so a getter can log and give up in one return statement.
  bool Fail(const std::string& fault) {
    engine::Log::Error(where_ + ": " + fault + "; skin skipped");
    return false;
  }
  const std::string& where() const { return where_; }

 private:
  const nlohmann::json& rec_;
  std::string where_;
};

std::optional<SkinInfo> ReadRecord(const nlohmann::json& rec, const std::string& where) {
  RecordReader r(rec, where);
  if (!rec.is_object()) {
    r.Fail("not an object");
    return std::nullopt;
  }
  SkinInfo s;
  // The chain stops at the first fault, so a record with several logs just one and its later
  // fields are not read.
  if (!r.Int("SkinId", s.SkinId, true) || !r.Path("SkinSprite", s.SkinSprite) ||
      !r.Path("HolePart2Mat", s.HolePart2Mat) || !r.Path("HolePart4Mat", s.HolePart4Mat) ||
      !r.Text("SuccFxColor", s.SuccFxColor, false) || !r.Bool("IsChest", s.IsChest) ||
      !r.Bool("CanVideoGot", s.CanVideoGot) || !r.Int("Price", s.Price, false) ||
      !r.Bool("IsUnlock", s.IsUnlock))
    return std::nullopt;
  // Key comparison is case-sensitive, so "price" leaves Price at its default, and this warning is
  // the only sign of it.
  for (const auto& item : rec.items()) {
    const std::string& key = item.key();  // clang cannot capture a structured binding
    if (std::find_if(kKeys.begin(), kKeys.end(), [&](const char* k) { return key == k; }) ==
        kKeys.end())
      engine::Log::Warning(where + ": unknown key \"" + key + "\" ignored");
  }
  // Kept: the effect then keeps its own colour, which is a sound fallback.
  if (!s.SuccFxColor.empty() && !SkinInfo::ParseHtmlColor(s.SuccFxColor))
    engine::Log::Warning(where + ": \"SuccFxColor\" is not a colour: \"" + s.SuccFxColor + "\"");
  return s;
}

}  // namespace

// Accepts "#" with 3, 4, 6 or 8 hex digits, or a name from the table in either case. Anything else
// gives nullopt, which callers must handle.
std::optional<engine::Color> SkinInfo::ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    std::string_view hex = text.substr(1);
    if (!IsHex(hex)) return std::nullopt;
    if (hex.size() == 6 || hex.size() == 8) return engine::Color::FromHtml(text);
    if (hex.size() == 3 || hex.size() == 4) {
      std::string wide = "#";
      // Each digit of the short form is doubled: "#F80" becomes "#FF8800", and a fourth digit
      // widens the same way.
      for (char c : hex) wide += std::string(2, c);
      return engine::Color::FromHtml(wide);
    }
    return std::nullopt;
  }
  const std::string name = Lower(text);
  for (const NamedColor& n : kNamedColors)
    if (name == n.name) return n.color;
  return std::nullopt;
}

engine::SpriteRef SkinInfo::GetSkinSprite() const {
  return engine::Resources::Load<engine::Sprite>(SkinSprite);
}

// Each target is optional, so a caller passes null for what it does not want changed.
void SkinInfo::Apply(engine::SpriteRenderer* skinRender, engine::MeshRenderer* part2,
                     engine::MeshRenderer* part4, engine::ParticleSystem* succPs) const {
  if (skinRender) skinRender->SetSprite(GetSkinSprite());
  // Shared: the loaded material is the catalogue's, every hole of the board uses it.
  if (part2) part2->SetSharedMaterial(engine::Resources::Load<engine::Material>(HolePart2Mat));
  if (part4) part4->SetSharedMaterial(engine::Resources::Load<engine::Material>(HolePart4Mat));
  if (succPs) {
    // An empty or unreadable colour leaves the effect's own start colour in place.
    if (auto c = ParseHtmlColor(SuccFxColor)) succPs->startColor = *c;
  }
}

// A built-in skin that needs no catalogue; fields not set here keep the initial values of
// SkinInfo.
SkinInfo SkinInfo::Default() {
  SkinInfo s;
  s.SkinId = 0;
  s.SkinSprite = "Skin/PeopleSkinUI/Skin00";
  s.HolePart2Mat = "Skin/Materials/HolePart2_00";
  s.HolePart4Mat = "Skin/Materials/HolePart4_00";
  s.SuccFxColor = "#FFC83D";
  s.IsUnlock = true;
  return s;
}

std::vector<SkinInfo> ParseSkinCatalogue(std::string_view json, std::string_view source) {
  const std::string file(source);
  // The false argument turns exceptions off: bad JSON comes back as a discarded value, tested
  // next.
  nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) {
    engine::Log::Error(file + ": not valid JSON");
    return {};
  }
  // The order counts: contains must run before the [] lookup, which on this non-const object would
  // insert a missing key as null.
  if (!doc.is_object() || !doc.contains("skins") || !doc["skins"].is_array()) {
    engine::Log::Error(file + ": expected an object with a \"skins\" list");
    return {};
  }
  std::vector<SkinInfo> out;
  std::set<int> seen;
  const auto& list = doc["skins"];
  for (size_t i = 0; i < list.size(); ++i) {
    // The number is the entry's place in the list, from 0, with skipped entries counted.
    const std::string where = file + ": skin " + std::to_string(i);
    std::optional<SkinInfo> s = ReadRecord(list[i], where);
    if (!s) continue;
    // The first record with an id wins. Ids are noted only after a record has been read in full,
    // so a faulty one does not block a later good one with the same id.
    if (!seen.insert(s->SkinId).second) {
      engine::Log::Error(where + ": duplicate \"SkinId\" " + std::to_string(s->SkinId) +
                         "; skin skipped");
      continue;
    }
    out.push_back(std::move(*s));
  }
  if (out.empty()) engine::Log::Error(file + ": no usable skin");
  return out;
}
