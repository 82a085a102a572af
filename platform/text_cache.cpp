#include "platform/text_cache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "engine/log/log.h"

namespace platform {

namespace {
constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu/";
}

TextCache::TextCache() {
  ok_ = TTF_WasInit() || TTF_Init() == 0;
  if (!ok_) engine::Log::Error(std::string("Text: SDL_ttf did not start: ") + TTF_GetError());
}

TextCache::~TextCache() {
  for (auto& [_, e] : entries_) FreeTexture(e.texture);
  for (auto& [_, f] : fonts_)
    if (f) TTF_CloseFont(f);
}

std::string TextCache::FontFile(const std::string& font, bool bold) {
  std::string base = font.empty() ? "DejaVuSans" : font;
  // Only plain names: a font name never walks out of the font folder.
  if (base.find('/') != std::string::npos || base.find("..") != std::string::npos)
    base = "DejaVuSans";
  if (bold) {
    std::string b = std::string(kFontDir) + base + "-Bold.ttf";
    if (std::filesystem::exists(b)) return b;
  }
  std::string f = std::string(kFontDir) + base + ".ttf";
  if (std::filesystem::exists(f)) return f;
  return std::string(kFontDir) + (bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

TTF_Font* TextCache::Font(const std::string& file, int pixelSize) {
  const std::string key = file + "#" + std::to_string(pixelSize);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) engine::Log::Error("Text: cannot open font " + file + ": " + TTF_GetError());
  fonts_[key] = f;
  return f;
}

const Texture& TextCache::Get(const std::string& text, int pixelSize, bool bold,
                              const std::string& font, int wrapWidth, int64_t frame) {
  if (!ok_ || text.empty() || pixelSize <= 0) return empty_;
  const std::string file = FontFile(font, bold);
  std::string key = file;
  key += '#';
  key += std::to_string(pixelSize);
  key += '#';
  key += std::to_string(wrapWidth);
  key += '#';
  key += text;
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame;
    return it->second.texture;
  }
  Entry e;
  e.lastUsed = frame;
  if (TTF_Font* f = Font(file, pixelSize)) {
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white,
                                                    static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (s) {
      SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(s);
      if (rgba) {
        // Rows may be padded: pack them before uploading.
        std::vector<unsigned char> packed(static_cast<size_t>(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
          std::memcpy(
              packed.data() + static_cast<size_t>(y) * rgba->w * 4,
              static_cast<unsigned char*>(rgba->pixels) + static_cast<size_t>(y) * rgba->pitch,
              static_cast<size_t>(rgba->w) * 4);
        e.texture = UploadTexture(packed.data(), rgba->w, rgba->h, false);
        SDL_FreeSurface(rgba);
      }
    }
  }
  return entries_.emplace(std::move(key), e).first->second.texture;
}

void TextCache::Collect(int64_t frame, int64_t keepFrames) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame - it->second.lastUsed > keepFrames) {
      FreeTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform
