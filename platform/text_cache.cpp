/*
 * Turns strings into textures and keeps them for reuse, keyed by font file, size, wrap width and
 * text. Get looks for a finished texture first, then for pixels left by Prepare, and only then
 * rasterizes; the upload happens in Get alone. Take moves the contents of another cache into this
 * one. Collect ages textures by the frame number passed to Get, while opened fonts and resolved
 * font files stay until the cache is destroyed.
 */
#include "platform/text_cache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/log/log.h"
#include "platform/font_libs.h"

namespace platform {

namespace {

constexpr const char* kFallbackDir = "/usr/share/fonts/truetype/dejavu/";

#ifdef __EMSCRIPTEN__
// The page packs Debian's DejaVu Sans at its usual place: the only faces it has.
std::string MatchFont(const std::string&, bool bold) {
  return std::string(kFallbackDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}
#else
// The file of the scalable face fontconfig picks for the family and weight; empty when it
// has none.
std::string MatchFont(const std::string& family, bool bold) {
  const FontLibs::Fontconfig& fc = FontLibs::Get().fc;
  // An empty result here makes FontFile turn to kFallbackDir.
  if (!fc.FcInit || !fc.FcInit()) return {};
  FcPattern* want = fc.FcPatternCreate();
  fc.FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  fc.FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  fc.FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
  fc.FcPatternAddBool(want, FC_SCALABLE, FcTrue);
  // Both substitutions must come before FcFontMatch: they fill in the configured aliases and the
  // defaults it matches against.
  fc.FcConfigSubstitute(nullptr, want, FcMatchPattern);
  fc.FcDefaultSubstitute(want);
  FcResult result = FcResultNoMatch;
  FcPattern* got = fc.FcFontMatch(nullptr, want, &result);
  std::string file;
  FcChar8* path = nullptr;
  // The string belongs to `got`, so it is copied before the pattern is destroyed.
  if (got && fc.FcPatternGetString(got, FC_FILE, 0, &path) == FcResultMatch && path)
    file = reinterpret_cast<const char*>(path);
  if (got) fc.FcPatternDestroy(got);
  fc.FcPatternDestroy(want);
  return file;
}
#endif

}  // namespace

// Loads fontconfig's setup ahead of time, so that the first MatchFont finds it done.
void TextCache::StartFonts() {
#ifndef __EMSCRIPTEN__
  const FontLibs::Fontconfig& fc = FontLibs::Get().fc;
  if (fc.FcInit) fc.FcInit();
#endif
}

TextCache::TextCache() = default;

// Starting is tried on the first call only; later calls return the stored result, so a failure is
// not logged for each string.
bool TextCache::ok() {
  if (!started_) {
    started_ = true;
    const FontLibs::Ttf& ttf = FontLibs::Get().ttf;
    if (!ttf.TTF_Init) return false;  // logged as it failed to load
    ok_ = ttf.TTF_WasInit() || ttf.TTF_Init() == 0;
    if (!ok_) engine::Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
  }
  return ok_;
}

TextCache::~TextCache() {
  for (auto& [_, e] : entries_) FreeTexture(e.texture);
  // Font stores null for a file that failed to open, hence the check.
  for (auto& [_, f] : fonts_)
    if (f) FontLibs::Get().ttf.TTF_CloseFont(f);
}

std::string TextCache::FontFile(const std::string& font, bool bold) {
  // The answer is remembered per name and weight, fallback included, so the match and its warning
  // happen once for each pair.
  auto [it, added] = fontFiles_.try_emplace({font, bold});
  if (!added) return it->second;
  // The name is only ever a family for fontconfig to match, never a path.
  std::string file = MatchFont(font.empty() ? "DejaVu Sans" : font, bold);
  std::error_code ec;
  // With `ec`, a failed check counts as no file instead of throwing.
  if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
    file = std::string(kFallbackDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    engine::Log::Warning("Text: fontconfig has no font for '" + font + "', using " + file);
  }
  engine::Log::Debug("Text: font '" + font + "'" + (bold ? " bold" : "") + " is " + file);
  it->second = file;
  return file;
}

TTF_Font* TextCache::Font(const std::string& file, int pixelSize) {
  const std::string key = file + "#" + std::to_string(pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = FontLibs::Get().ttf.TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) engine::Log::Error("Text: cannot open font " + file + ": " + TTF_GetError());
  // A failed open is stored too, so the same file and size is neither tried nor logged again.
  fonts_[key] = f;
  return f;
}

// Resolves the font into `file` and builds the key from that path, so two names matching the same
// file share a texture. Bold 24-pixel "Hi" without wrapping might give
// "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf#24#0#Hi". The text goes last, where a '#'
// inside it cannot pass for a separator.
std::string TextCache::Key(const std::string& text, int pixelSize, bool bold,
                           const std::string& font, int wrapWidth, std::string* file) {
  *file = FontFile(font, bold);
  std::string key = *file;
  key += '#';
  key += std::to_string(pixelSize);
  key += '#';
  key += std::to_string(wrapWidth);
  key += '#';
  key += text;
  return key;
}

TextCache::Pixels TextCache::Rasterize(const std::string& text, const std::string& file,
                                       int pixelSize, int wrapWidth) {
  ++drawn_;
  Pixels out;
  if (TTF_Font* f = Font(file, pixelSize)) {
    const SDL_Color white{255, 255, 255, 255};
    // A negative width would become a huge unsigned one, so it is raised to 0, which breaks lines
    // only at newlines.
    SDL_Surface* s = FontLibs::Get().ttf.TTF_RenderUTF8_Blended_Wrapped(
        f, text.c_str(), white, static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        // Rows may be padded: pack them before uploading.
        out.width = rgba->w;
        out.height = rgba->h;
        // Four bytes a pixel with no padding: 100 by 20 takes 8,000 bytes.
        out.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
          std::memcpy(
              out.rgba.data() + static_cast<size_t>(y) * rgba->w * 4,
              static_cast<unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
              static_cast<size_t>(rgba->w) * 4);
        SDL_FreeSurface(rgba);
      }
    }
  }
  return out;
}

// The reference points into the stored entry and holds until Collect or the destructor drops it.
const Texture& TextCache::Get(const std::string& text, int pixelSize, bool bold,
                              const std::string& font, int wrapWidth, int64_t frame) {
  if (text.empty() || pixelSize <= 0 || !ok()) return empty_;
  std::string file;
  std::string key = Key(text, pixelSize, bold, font, wrapWidth, &file);
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  Pixels px;
  if (auto p = prepared_.find(key); p != prepared_.end()) {
    px = std::move(p->second);
    prepared_.erase(p);
  } else {
    px = Rasterize(text, file, pixelSize, wrapWidth);
  }
  Entry e;
  e.lastUsed = frame;
  // Without pixels the entry is still stored, with a default texture, so a string that failed to
  // draw is not rasterized on each call.
  if (!px.rgba.empty()) e.texture = UploadTexture(px.rgba.data(), px.width, px.height, false);
  return entries_.emplace(std::move(key), e).first->second.texture;
}

// Does the part of Get that needs no upload. The pixels wait for a Get with the same arguments,
// which must come before the next Collect.
void TextCache::Prepare(const std::string& text, int pixelSize, bool bold, const std::string& font,
                        int wrapWidth) {
  if (text.empty() || pixelSize <= 0 || !ok()) return;
  std::string file;
  std::string key = Key(text, pixelSize, bold, font, wrapWidth, &file);
  if (entries_.count(key) || prepared_.count(key)) return;
  Pixels px = Rasterize(text, file, pixelSize, wrapWidth);
  prepared_.emplace(std::move(key), std::move(px));
}

// Merging moves an item only if its key is absent here, so each texture and font handle keeps a
// single owner.
void TextCache::Take(TextCache& other) {
  fontFiles_.merge(other.fontFiles_);
  fonts_.merge(other.fonts_);
  entries_.merge(other.entries_);
  prepared_.merge(other.prepared_);
  // What was already here stays with `other`, which frees it.
}

void TextCache::Collect(int64_t frame, int64_t keepFrames) {
  // Prepared pixels not fetched by now are dropped, whatever their age.
  prepared_.clear();
  for (auto it = entries_.begin(); it != entries_.end();) {
    // With keepFrames 60, a texture last used in frame 100 survives frame 160 and is freed at 161.
    if (frame - it->second.lastUsed > keepFrames) {
      FreeTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
