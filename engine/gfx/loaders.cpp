/*
 * Turns asset files into shared Material and Sprite objects, and registers the two load functions
 * so Resources can call them by type. A material is all or nothing: one bad value gives null. A
 * sprite needs only its picture, and errors in its settings file are logged while the sprite is
 * still returned.
 */
#include "engine/gfx/loaders.h"

#include <stb/stb_image.h>
#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/resources/resources.h"

namespace engine {

namespace {

using nlohmann::json;

std::string LastSegment(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool ReadColor(const json& j, const char* key, Color& out, std::string_view source) {
  // An absent key counts as success and leaves `out` at the material's default; false means a
  // present but bad value.
  if (!j.contains(key)) return true;
  const json& v = j[key];
  std::optional<Color> c = v.is_string() ? Color::FromHtml(v.get<std::string>()) : std::nullopt;
  if (!c) {
    Log::Error("Material " + std::string(source) + ": '" + key + "' is not a colour");
    return false;
  }
  out = *c;
  return true;
}

}  // namespace

MaterialRef ParseMaterial(std::string_view text, const std::string& fallbackName,
                          std::string_view source) {
  // With exceptions off, a syntax error yields a discarded value, tested below. The typed get
  // calls further down can still throw, hence the try block.
  json j = json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    Log::Error("Material " + std::string(source) + ": not a JSON object");
    return nullptr;
  }
  auto m = std::make_shared<Material>();
  m->name = fallbackName;
  try {
    if (j.contains("name")) m->name = j["name"].get<std::string>();
    if (!ReadColor(j, "color", m->color, source)) return nullptr;
    if (!ReadColor(j, "emission", m->emission, source)) return nullptr;
    if (j.contains("texture")) m->texture = j["texture"].get<std::string>();
    if (j.contains("renderQueue")) m->renderQueue = j["renderQueue"].get<int>();
    if (j.contains("transparent")) m->transparent = j["transparent"].get<bool>();
  } catch (const json::exception& e) {
    Log::Error("Material " + std::string(source) + ": " + e.what());
    return nullptr;
  }
  return m;
}

MaterialRef LoadMaterialAsset(const std::string& path) {
  auto text = Resources::ReadText(path, ".json");
  if (!text) return nullptr;
  return ParseMaterial(*text, LastSegment(path), path);
}

SpriteRef LoadSpriteAsset(const std::string& path) {
  auto file = Resources::FullPath(path, ".png");
  // Checked before stb is asked, so a missing picture stays silent and only an unreadable one is
  // logged.
  if (!file || !Resources::Exists(path, ".png")) return nullptr;
  int w = 0, h = 0, channels = 0;
  // Reads the size from the picture's header without decoding its pixels.
  if (!stbi_info(file->c_str(), &w, &h, &channels)) {
    Log::Error("Sprite " + path + ": not a readable picture (" + stbi_failure_reason() + ")");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  s->name = LastSegment(path);
  s->texture = path;
  s->width = w;
  s->height = h;
  if (auto text = Resources::ReadText(path, ".sprite.json")) {
    json j = json::parse(*text, nullptr, false);
    try {
      // Also catches a syntax error, since a discarded value is not an object.
      if (!j.is_object()) throw std::runtime_error("not a JSON object");
      // Keys apply in order until one fails: a three-number border keeps the pixelsPerUnit already
      // read, but the pivot after it is skipped.
      if (j.contains("pixelsPerUnit")) s->pixelsPerUnit = j["pixelsPerUnit"].get<float>();
      if (j.contains("border")) {
        auto b = j["border"].get<std::vector<float>>();
        if (b.size() != 4) throw std::runtime_error("border needs four numbers");
        s->border = {b[0], b[1], b[2], b[3]};
      }
      if (j.contains("pivot")) {
        auto p = j["pivot"].get<std::vector<float>>();
        if (p.size() != 2) throw std::runtime_error("pivot needs two numbers");
        s->pivot = {p[0], p[1]};
      }
    } catch (const std::exception& e) {
      // The picture itself is fine; keep the defaults for what could not be read.
      Log::Error("Sprite " + path + ".sprite.json: " + e.what());
    }
  }
  return s;
}

void RegisterGfxLoaders() {
  Resources::Register<Material>("", LoadMaterialAsset);
  Resources::Register<Sprite>("", LoadSpriteAsset);
}

}  // namespace engine
